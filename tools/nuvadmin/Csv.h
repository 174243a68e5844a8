#pragma once
// A small CSV reader and writer for the spreadsheets the training team keeps:
// UTF-8 with or without a byte-order mark, comma or semicolon (the header line
// decides), quoted fields with doubled quotes and line breaks, and any mix of
// CRLF, LF and CR line ends. Rows are read one at a time, so a long file is
// never held whole.
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace nuvadmin {

// A malformed file: the line where it went wrong and why.
struct CsvError {
    std::size_t line;
    std::string message;
};

class CsvReader {
public:
    explicit CsvReader(std::istream& in);

    // The next row's fields and the line it starts on; false at the end. Blank
    // lines are skipped. Throws CsvError.
    bool Next(std::vector<std::string>& fields, std::size_t& line);
    char delimiter() const { return delimiter_; }

private:
    int Get();
    int Peek();
    void DetectDelimiter();

    std::istream& in_;
    char delimiter_ = ',';
    bool started_ = false;
    std::size_t line_ = 1;
};

// One row, quoted where needed (a field with either delimiter, a quote or a line
// break), ended by CRLF (what spreadsheets write).
std::string CsvRow(const std::vector<std::string>& fields, char delimiter = ',');

}  // namespace nuvadmin
