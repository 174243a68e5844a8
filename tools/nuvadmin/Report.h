#pragma once
// The play report over a time range, from the answer, activity, time and player
// tables: per question, theme, branch, city and player; written as CSV files and
// as one offline HTML page with inline SVG charts.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/nuvadmin/TableSource.h"

namespace nuvadmin {

struct ReportRange {
    std::int64_t from = 0;  // seconds, included
    std::int64_t to = 0;    // seconds, excluded
};

struct Tally {
    std::string name;
    long long answers = 0;
    long long right = 0;
    double Share() const { return answers ? static_cast<double>(right) / answers : 0.0; }
};

struct QuestionTally : Tally {
    std::string id;
    std::string kind;
    std::string theme;
    // Only answers that carry TimeUsed (seconds) and ChosenAnswer count here: records
    // of older game versions have neither.
    double timeSum = 0;
    long long timed = 0;
    std::map<std::string, long long> wrongAnswers;
    std::string MostFrequentWrong() const;
};

struct PlayerTally : Tally {
    std::string id;
    std::string branch;
    std::int64_t lastSeen = 0;
    long long stagesDone = 0;  // quizzes ended in the range
    std::int64_t secondsPlayed = 0;
};

struct Report {
    ReportRange range;
    std::vector<QuestionTally> questions;  // by id
    std::vector<Tally> themes;             // by name
    std::vector<Tally> branches;
    std::vector<Tally> cities;
    std::vector<PlayerTally> players;
    // Stretches of play (the time table) by length: 0-1 min, 1-2, 2-5, 5-10, 10-20, 20-30, 30+.
    std::vector<std::pair<std::string, long long>> timeHistogram;
    long long answers = 0;
    long long right = 0;
};

Report BuildReport(TableSource& source, const ReportRange& range);

// The CSV files of the report: name ("questions.csv") and contents.
std::vector<std::pair<std::string, std::string>> ReportCsvFiles(const Report& report);

// One self-contained page: no script, no outside link, the charts inline SVG.
std::string ReportHtml(const Report& report);

// The bar colours of the charts, for the page and its test.
inline constexpr const char* THEME_BAR_COLOUR = "#2e7d32";
inline constexpr const char* BRANCH_BAR_COLOUR = "#1565c0";
inline constexpr const char* HISTOGRAM_BAR_COLOUR = "#ef6c00";

}  // namespace nuvadmin
