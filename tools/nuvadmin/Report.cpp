/*
 * Gathers the tables of a source into one Report and renders it as CSV texts or as an HTML page.
 * BuildReport reads themes, questions and players into hash maps first, because the later passes
 * over answers, activity and play time look names up there and add to the tallies. It then moves
 * the maps into sorted lists, which ReportCsvFiles and ReportHtml only read. Records that point to
 * an unknown question or player get a placeholder row, so their counts are kept.
 */
#include "tools/nuvadmin/Report.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "backend/Tables.h"
#include "tools/nuvadmin/Csv.h"

namespace nuvadmin {

namespace {

// The pointer leads into the item and is good only as long as the item is.
const dynamo::AttributeValue* Find(const dynamo::Item& item, const char* name) {
    auto it = item.find(name);
    return it == item.end() ? nullptr : &it->second;
}

// A missing attribute, one of another type and an empty string all come back as "", so callers
// test for empty and cannot tell them apart.
std::string Text(const dynamo::Item& item, const char* name) {
    const auto* v = Find(item, name);
    return v && v->Is(dynamo::AttributeType::S) ? v->Scalar() : std::string();
}

// Gives 0 for a missing attribute, another type or text that is no number, so one bad record does
// not end the report. A Timestamp read as 0 falls outside any range that starts later than 0.
double Number(const dynamo::Item& item, const char* name) {
    const auto* v = Find(item, name);
    if (!v || !v->Is(dynamo::AttributeType::N)) {
        return 0;
    }
    try {
        return std::stod(v->Scalar());
    } catch (const std::exception&) {
        return 0;
    }
}

// Accepts both ways of storing a truth value: a BOOL, or a number, where anything but "0" is true.
// A missing attribute is false.
bool Flag(const dynamo::Item& item, const char* name) {
    const auto* v = Find(item, name);
    if (!v) {
        return false;
    }
    if (v->Is(dynamo::AttributeType::BOOL)) {
        return v->AsBool();
    }
    return v->Is(dynamo::AttributeType::N) && v->Scalar() != "0";
}

// The start belongs to the range and the end does not, so two ranges that meet count a record on
// the border once.
bool InRange(const ReportRange& range, double timestamp) {
    return timestamp >= static_cast<double>(range.from) &&
           timestamp < static_cast<double>(range.to);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Shifts the seconds and formats them as UTC, so the time zone of the machine plays no part: 01:30
// UTC shows as 22:30 of the day before. Zero or less means no time and gives an empty text.
std::string Date(std::int64_t seconds) {
    if (seconds <= 0) {
        return "";
    }
    // Brasília time (UTC-3), as the stores keep it.
    const std::time_t local = static_cast<std::time_t>(seconds - 3 * 3600);
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M", &parts);
    return text;
}

// A share as text, empty when nothing was answered (0 % would say "all wrong").
std::string ShareText(const Tally& t, double scale, int decimals, const char* unit) {
    // A share of 0.6667 gives "0.667" with scale 1 and 3 decimals, as the CSV files use it, and
    // "67%" with scale 100 and none, as the page does.
    return t.answers ? Fixed(t.Share() * scale, decimals) + unit : std::string();
}

// Goes over the input once, character by character, so the & of an entity it has just written is
// not escaped again. The bytes of accented letters pass through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Moves the values out and drops the keys, so a value must carry its own id or name, and the map
// is not to be read afterwards. The order is that of the hash map; BuildReport sorts each list
// after this.
template <class T>
std::vector<T> Values(std::unordered_map<std::string, T>& map) {
    std::vector<T> out;
    out.reserve(map.size());
    for (auto& [key, value] : map) {
        out.push_back(std::move(value));
    }
    return out;
}

}  // namespace

// The strict comparison keeps the first answer met among equals, in the order of wrongAnswers.
// With no wrong answers the result is empty.
std::string QuestionTally::MostFrequentWrong() const {
    std::string best;
    long long count = 0;
    for (const auto& [answer, n] : wrongAnswers) {
        if (n > count) {
            best = answer;
            count = n;
        }
    }
    return best;
}

// The range limits answers, activity and play time only. Questions and players are listed from
// their tables whatever the range, so one without any activity still has a row with zeros.
Report BuildReport(TableSource& source, const ReportRange& range) {
    Report report;
    report.range = range;
    // Filled before the questions are read, because they store a theme's id and the report shows
    // its name. An id with no entry here is shown as it is.
    std::unordered_map<std::string, std::string> themeNames;
    source.Visit("NUV_Themes", [&](const dynamo::Item& item, const std::string&) {
        themeNames[Text(item, "Id")] = Text(item, "Name");
    });
    std::unordered_map<std::string, QuestionTally> questions;
    for (const char* kind : {"Objective", "Boolean", "Cards", "Concept", "Image"}) {
        source.Visit(NuvBackend::QuestionTableName(kind),
                     [&](const dynamo::Item& item, const std::string&) {
                         QuestionTally q;
                         q.id = Text(item, "Id");
                         q.kind = kind;
                         const std::string theme = Text(item, "Theme");
                         auto name = themeNames.find(theme);
                         q.theme = name != themeNames.end() ? name->second : theme;
                         q.name = Text(item, "Question");
                         if (q.name.empty()) {
                             q.name = "(concepts)";
                         }
                         // One map serves all five kinds, so an answer finds its question by id
                         // alone, without knowing the kind.
                         questions[q.id] = std::move(q);
                     });
    }
    std::unordered_map<std::string, PlayerTally> players;
    source.Visit("NUV_Players", [&](const dynamo::Item& item, const std::string&) {
        PlayerTally p;
        p.id = Text(item, "Id");
        p.name = Text(item, "Name");
        p.branch = Text(item, "Branch");
        p.lastSeen = static_cast<std::int64_t>(Number(item, "LastSeen"));
        players[p.id] = std::move(p);
    });
    // Finds a player's tally or adds a placeholder for an id that the table lacks. References to
    // elements of an unordered_map survive later insertions, so the result may be used while
    // others are added.
    auto player = [&](const std::string& id) -> PlayerTally& {
        auto [it, added] = players.try_emplace(id);
        if (added) {
            it->second.id = id;
            it->second.name = "(not in NUV_Players)";
        }
        return it->second;
    };

    std::unordered_map<std::string, Tally> themes;
    std::unordered_map<std::string, Tally> branches;
    std::unordered_map<std::string, Tally> cities;
    source.Visit("NUV_Answers", [&](const dynamo::Item& item, const std::string&) {
        if (!InRange(range, Number(item, "Timestamp"))) {
            return;
        }
        const bool right = Flag(item, "IsCorrect");
        auto count = [right](Tally& t) {
            ++t.answers;
            t.right += right ? 1 : 0;
        };
        ++report.answers;
        report.right += right ? 1 : 0;
        const std::string id = Text(item, "QuestionId");
        auto [q, added] = questions.try_emplace(id);
        // The placeholder has no theme, so its answers are counted under "(no theme)" further
        // down.
        if (added) {
            q->second.id = id;
            q->second.name = "(not in the question tables)";
        }
        count(q->second);
        // Answers without TimeUsed stay out of the mean: with times of 10 and 20 and a third
        // answer without one, timeSum / timed is 15, not 10.
        if (Find(item, "TimeUsed")) {
            q->second.timeSum += Number(item, "TimeUsed");
            ++q->second.timed;
        }
        if (!right) {
            // A wrong answer with no chosen text still counts as an answer, but has nothing to add
            // to the frequencies.
            if (const std::string chosen = Text(item, "ChosenAnswer"); !chosen.empty()) {
                ++q->second.wrongAnswers[chosen];
            }
        }
        // The key is the name shown, not the id, so two themes with the same name share one row.
        const std::string theme = q->second.theme.empty() ? "(no theme)" : q->second.theme;
        Tally& t = themes[theme];
        t.name = theme;
        count(t);
        std::string branch = Text(item, "Branch");
        Tally& b = branches[branch.empty() ? "(no branch)" : branch];
        b.name = branch.empty() ? "(no branch)" : branch;
        count(b);
        // The state is part of the key, which keeps cities of the same name in different states
        // apart.
        const std::string city = Text(item, "City") + " / " + Text(item, "State");
        Tally& c = cities[city];
        c.name = city;
        count(c);
        const std::string playerId = Text(item, "PlayerId");
        // An answer without a player id is in the totals above but under no player, so the
        // players' answers may add up to less than report.answers.
        if (!playerId.empty()) {
            count(player(playerId));
        }
    });
    source.Visit("NUV_Activity", [&](const dynamo::Item& item, const std::string&) {
        if (InRange(range, Number(item, "Timestamp")) && Text(item, "Action") == "ENDED_QUIZ") {
            ++player(Text(item, "PlayerId")).stagesDone;
        }
    });
    // Each number is the first second that no longer belongs to the bin, and the first bin that
    // fits wins: 59 seconds is "< 1 min", 60 is "1-2 min", 1800 is "30+ min". The bins must stay
    // in rising order.
    static const std::vector<std::pair<std::string, std::int64_t>> bins = {
        {"< 1 min", 60},     {"1-2 min", 120},    {"2-5 min", 300},      {"5-10 min", 600},
        {"10-20 min", 1200}, {"20-30 min", 1800}, {"30+ min", INT64_MAX}};
    // Every bin is entered with 0 up front, so empty ones show in the chart and index i means the
    // same bin in both lists.
    for (const auto& [label, upTo] : bins) {
        report.timeHistogram.emplace_back(label, 0);
    }
    source.Visit("NUV_Time", [&](const dynamo::Item& item, const std::string&) {
        if (!InRange(range, Number(item, "Timestamp"))) {
            return;
        }
        const auto seconds = static_cast<std::int64_t>(Number(item, "Timespan"));
        player(Text(item, "PlayerId")).secondsPlayed += seconds;
        for (std::size_t i = 0; i < bins.size(); ++i) {
            if (seconds < bins[i].second) {
                ++report.timeHistogram[i].second;
                break;
            }
        }
    });

    // A hash map has no fixed order; sorting by id or name makes two reports on the same data list
    // their rows alike.
    report.questions = Values(questions);
    std::sort(report.questions.begin(), report.questions.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    auto byName = [](const auto& a, const auto& b) { return a.name < b.name; };
    report.themes = Values(themes);
    std::sort(report.themes.begin(), report.themes.end(), byName);
    report.branches = Values(branches);
    std::sort(report.branches.begin(), report.branches.end(), byName);
    report.cities = Values(cities);
    std::sort(report.cities.begin(), report.cities.end(), byName);
    report.players = Values(players);
    std::sort(report.players.begin(), report.players.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    return report;
}

// Returns pairs of file name and full text and writes nothing to disk itself. Every text starts
// with its header row, so a report without data still gives complete files.
std::vector<std::pair<std::string, std::string>> ReportCsvFiles(const Report& report) {
    std::vector<std::pair<std::string, std::string>> files;
    std::string questions = CsvRow({"QuestionId", "Kind", "Theme", "Question", "Answers",
                                    "ShareRight", "MeanTimeUsed", "MostFrequentWrongAnswer"});
    for (const auto& q : report.questions) {
        questions +=
            CsvRow({q.id, q.kind, q.theme, q.name, std::to_string(q.answers), Fixed(q.Share(), 3),
                    q.timed ? Fixed(q.timeSum / q.timed, 1) : "", q.MostFrequentWrong()});
    }
    files.emplace_back("questions.csv", questions);
    // The three tallies have the same shape, so one loop writes them; the pairs hold pointers into
    // the report and copy no list.
    for (const auto& [file, tallies] :
         {std::pair{"themes.csv", &report.themes}, std::pair{"branches.csv", &report.branches},
          std::pair{"cities.csv", &report.cities}}) {
        std::string text = CsvRow({"Name", "Answers", "Right", "ShareRight"});
        for (const auto& t : *tallies) {
            text += CsvRow({t.name, std::to_string(t.answers), std::to_string(t.right),
                            ShareText(t, 1, 3, "")});
        }
        files.emplace_back(file, text);
    }
    std::string players = CsvRow({"PlayerId", "Name", "Branch", "LastSeen", "StagesDone",
                                  "MinutesPlayed", "Answers", "ShareRight"});
    for (const auto& p : report.players) {
        // Seconds become minutes with one decimal: 90 seconds is "1.5".
        players += CsvRow({p.id, p.name, p.branch, Date(p.lastSeen), std::to_string(p.stagesDone),
                           Fixed(static_cast<double>(p.secondsPlayed) / 60.0, 1),
                           std::to_string(p.answers), ShareText(p, 1, 3, "")});
    }
    files.emplace_back("players.csv", players);
    return files;
}

namespace {

// A horizontal bar chart: one row per entry, the bar's length its value of `max`.
std::string BarChart(const std::string& title,
                     const std::vector<std::pair<std::string, double>>& bars, double max,
                     const char* colour, bool percent) {
    // Sizes are in pixels: three bars make a height of 3 * 28 + 10 = 94, and an empty chart keeps
    // the room of one row. The 80 added to the width leaves space for the figure after a full bar.
    const int rowHeight = 28;
    const int labelWidth = 260;
    const int barWidth = 420;
    const int height = rowHeight * static_cast<int>(std::max<std::size_t>(bars.size(), 1)) + 10;
    std::string svg = "<h2>" + Escape(title) +
                      "</h2>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "width=\"" +
                      std::to_string(labelWidth + barWidth + 80) + "\" height=\"" +
                      std::to_string(height) + "\" role=\"img\">\n";
    int y = 5;
    for (const auto& [label, value] : bars) {
        // The test for max covers a histogram in which every bin is 0. A share of 0.5 is 210
        // pixels wide, and the minimum of 2 keeps a bar for 0 visible.
        const double share = max > 0 ? value / max : 0;
        const int width = std::max(2, static_cast<int>(share * barWidth));
        svg += "<text x=\"" + std::to_string(labelWidth - 8) + "\" y=\"" + std::to_string(y + 18) +
               "\" text-anchor=\"end\">" + Escape(label) + "</text>";
        svg += "<rect x=\"" + std::to_string(labelWidth) + "\" y=\"" + std::to_string(y + 4) +
               "\" width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(rowHeight - 8) + "\" fill=\"" + colour + "\"/>";
        svg += "<text x=\"" + std::to_string(labelWidth + width + 6) + "\" y=\"" +
               std::to_string(y + 18) + "\">" +
               (percent ? Fixed(value * 100, 0) + "%" : Fixed(value, 0)) + "</text>\n";
        y += rowHeight;
    }
    svg += "</svg>\n";
    return svg;
}

// Escapes every header and cell, so callers pass plain text; escaping it beforehand would show the
// entities on the page. Rows are not checked against the header's length, so both lists must be
// changed together.
std::string TableOf(const std::vector<std::string>& header,
                    const std::vector<std::vector<std::string>>& rows) {
    std::string html = "<table><tr>";
    for (const auto& h : header) {
        html += "<th>" + Escape(h) + "</th>";
    }
    html += "</tr>\n";
    for (const auto& row : rows) {
        html += "<tr>";
        for (const auto& cell : row) {
            html += "<td>" + Escape(cell) + "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

}  // namespace

// Builds a page that stands alone: the style is in its head and the charts are inline SVG, so it
// needs no other file. Text from the tables reaches it through BarChart or TableOf, which escape
// it.
std::string ReportHtml(const Report& report) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
        "<title>NuvQuiz report</title><style>"
        "body{font-family:sans-serif;margin:24px;color:#212121}"
        "table{border-collapse:collapse;margin-bottom:24px}"
        "td,th{border:1px solid #bdbdbd;padding:4px 8px;font-size:13px;text-align:left}"
        "th{background:#eeeeee}svg text{font-size:13px;fill:#212121}"
        "</style></head><body>\n";
    // The end is not part of the range, so one second is taken off to name the last day covered:
    // an end at midnight shows the day before. The first 10 characters are the date without the
    // time.
    html += "<h1>NuvQuiz report " + Escape(Date(report.range.from).substr(0, 10)) + " to " +
            Escape(Date(report.range.to - 1).substr(0, 10)) + "</h1>\n";
    // With no answers the share is given as 0.0 instead of dividing by zero.
    html += "<p>" + std::to_string(report.answers) + " answers, " +
            Fixed(report.answers ? 100.0 * static_cast<double>(report.right) /
                                       static_cast<double>(report.answers)
                                 : 0.0,
                  1) +
            "% right.</p>\n";
    std::vector<std::pair<std::string, double>> themeBars;
    for (const auto& t : report.themes) {
        themeBars.emplace_back(t.name, t.Share());
    }
    // Shares are drawn against a fixed 1.0, so a full bar means all right and the theme and branch
    // charts can be compared.
    html += BarChart("Share right per theme", themeBars, 1.0, THEME_BAR_COLOUR, true);
    std::vector<std::pair<std::string, double>> branchBars;
    for (const auto& b : report.branches) {
        branchBars.emplace_back(b.name, b.Share());
    }
    html += BarChart("Share right per branch", branchBars, 1.0, BRANCH_BAR_COLOUR, true);
    std::vector<std::pair<std::string, double>> histogram;
    // Counts have no natural limit, so the largest bin sets the full width of the histogram.
    double most = 0;
    for (const auto& [label, count] : report.timeHistogram) {
        histogram.emplace_back(label, static_cast<double>(count));
        most = std::max(most, static_cast<double>(count));
    }
    html += BarChart("Time played per session", histogram, most, HISTOGRAM_BAR_COLOUR, false);

    std::vector<std::vector<std::string>> rows;
    for (const auto& q : report.questions) {
        // The mean is left empty when no answer had a time, which also avoids a division by zero.
        rows.push_back(
            {q.id, q.kind, q.theme, q.name, std::to_string(q.answers), ShareText(q, 100, 0, "%"),
             q.timed ? Fixed(q.timeSum / q.timed, 1) + " s" : "", q.MostFrequentWrong()});
    }
    html += "<h2>Questions</h2>\n" + TableOf({"Id", "Kind", "Theme", "Question", "Answers", "Right",
                                              "Mean time used", "Most frequent wrong answer"},
                                             rows);
    for (const auto& [title, tallies] :
         {std::pair{"Themes", &report.themes}, std::pair{"Branches", &report.branches},
          std::pair{"Cities", &report.cities}}) {
        // The same list is reused for each table, so it has to be emptied first or the rows of the
        // table before would appear again.
        rows.clear();
        for (const auto& t : *tallies) {
            rows.push_back({t.name, std::to_string(t.answers), ShareText(t, 100, 0, "%")});
        }
        html +=
            std::string("<h2>") + title + "</h2>\n" + TableOf({"Name", "Answers", "Right"}, rows);
    }
    rows.clear();
    for (const auto& p : report.players) {
        rows.push_back({p.id, p.name, p.branch, Date(p.lastSeen), std::to_string(p.stagesDone),
                        Fixed(static_cast<double>(p.secondsPlayed) / 60.0, 1),
                        std::to_string(p.answers), ShareText(p, 100, 0, "%")});
    }
    html += "<h2>Players</h2>\n" + TableOf({"Id", "Name", "Branch", "Last seen", "Stages done",
                                            "Minutes played", "Answers", "Right"},
                                           rows);
    html += "</body></html>\n";
    return html;
}

}  // namespace nuvadmin
