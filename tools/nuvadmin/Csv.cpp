#include "tools/nuvadmin/Csv.h"

#include <iterator>
#include <string_view>

#include "engine/platform/Utf8.h"

namespace nuvadmin {

CsvReader::CsvReader(std::istream& in) : in_(in) {}

int CsvReader::Get() {
    return in_.get();
}

int CsvReader::Peek() {
    return in_.peek();
}

void CsvReader::DetectDelimiter() {
    // Skip a byte-order mark, then count the candidates on the header line
    // (outside quotes) and put the line back.
    const std::streampos first = in_.tellg();
    char bom[3] = {};
    in_.read(bom, 3);
    if (in_.gcount() != 3 || std::string_view(bom, 3) != "\xEF\xBB\xBF") {
        // No byte-order mark: the bytes are the header's own.
        in_.clear();
        in_.seekg(first);
    }
    const std::streampos start = in_.tellg();
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    bool quoted = false;
    bool seen = false;  // blank lines before the header are skipped
    for (int c = Get(); c != EOF; c = Get()) {
        if (!quoted && (c == '\n' || c == '\r')) {
            if (seen) {
                break;
            }
            continue;
        }
        seen = true;
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ',') {
            ++commas;
        } else if (!quoted && c == ';') {
            ++semicolons;
        }
    }
    delimiter_ = semicolons > commas ? ';' : ',';
    in_.clear();
    in_.seekg(start);
}

bool CsvReader::Next(std::vector<std::string>& fields, std::size_t& line) {
    if (!started_) {
        started_ = true;
        DetectDelimiter();
    }
    for (;;) {
        fields.clear();
        line = line_;
        int c = Get();
        if (c == EOF) {
            return false;
        }
        if (c == '\r' || c == '\n') {
            // A blank line.
            if (c == '\r' && Peek() == '\n') {
                Get();
            }
            ++line_;
            continue;
        }
        std::string field;
        bool endOfRow = false;
        while (!endOfRow) {
            if (c == '"') {
                const std::size_t opened = line_;
                for (;;) {
                    c = Get();
                    if (c == EOF) {
                        throw CsvError{opened, "a quoted field is never closed"};
                    }
                    if (c == '"') {
                        if (Peek() == '"') {
                            Get();
                            field += '"';
                            continue;
                        }
                        break;
                    }
                    if (c == '\r' || c == '\n') {
                        // A line break inside the field, kept as \n whatever the file uses.
                        if (c == '\r' && Peek() == '\n') {
                            Get();
                        }
                        ++line_;
                        field += '\n';
                        continue;
                    }
                    field += static_cast<char>(c);
                }
                c = Get();
                if (c != EOF && c != delimiter_ && c != '\r' && c != '\n') {
                    throw CsvError{line_, "text after the closing quote of a field"};
                }
            } else {
                while (c != EOF && c != delimiter_ && c != '\r' && c != '\n') {
                    if (c == '"') {
                        throw CsvError{line_,
                                       "a quote inside a field that does not start with one"};
                    }
                    field += static_cast<char>(c);
                    c = Get();
                }
            }
            if (engine::FindInvalidUtf8(field)) {
                throw CsvError{line_, "a field is not UTF-8 (save the sheet as CSV UTF-8)"};
            }
            fields.push_back(std::move(field));
            field.clear();
            if (c == delimiter_) {
                c = Get();
                if (c == EOF || c == '\r' || c == '\n') {
                    fields.emplace_back();  // a last, empty field
                } else {
                    continue;
                }
            }
            if (c == '\r' && Peek() == '\n') {
                Get();
            }
            if (c != EOF) {
                ++line_;
            }
            endOfRow = true;
        }
        return true;
    }
}

std::string CsvRow(const std::vector<std::string>& fields, char delimiter) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += delimiter;
        }
        const std::string& f = fields[i];
        // Both delimiters are quoted whichever is used, so the header line always
        // tells the reader which one it is; a lone empty field is quoted so the
        // row is not read as a blank line.
        // A field starting with U+FEFF is quoted too, so at the start of a file it
        // is not taken for a byte-order mark.
        const bool loneEmpty = fields.size() == 1 && f.empty();
        const bool startsWithBom = f.rfind("\xEF\xBB\xBF", 0) == 0;
        if (!loneEmpty && !startsWithBom && f.find_first_of("\",;\r\n") == std::string::npos) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"') {
                out += '"';
            }
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
    return out;
}

}  // namespace nuvadmin
