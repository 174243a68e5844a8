// The CSV reader and writer: encodings, delimiters, quoting, line ends and the malformed files it
// refuses.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/nuvadmin/Csv.h"

namespace nuvadmin {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reads the text to its end and returns all rows, header included. The delimiter is asked for only
// after the loop, since the reader finds it from the text. Both pointers may be null, and a
// CsvError goes through to the caller.
Rows ReadAll(const std::string& text, char* delimiter = nullptr,
             std::vector<std::size_t>* lines = nullptr) {
    std::istringstream in(text);
    CsvReader reader(in);
    Rows rows;
    std::vector<std::string> fields;
    std::size_t line = 0;
    while (reader.Next(fields, line)) {
        rows.push_back(fields);
        if (lines) {
            lines->push_back(line);
        }
    }
    if (delimiter) {
        *delimiter = reader.delimiter();
    }
    return rows;
}

// The delimiter here is the one the reader should detect; it is never passed in.
struct ReadCase {
    const char* name;
    std::string text;
    char delimiter;
    Rows rows;
};

TEST(CsvReader, ReadsWhatSpreadsheetsWrite) {
    // The delimiter comes from the header: "a;b" settles it, so the commas in "1,5;2,25" stay in
    // their cells, and a comma inside a quoted header name doesn't count. U+FEFB shares its first
    // two bytes with the byte-order mark, so a reader must not lose them when the third differs.
    // The mark stands in a literal of its own because the "a" after it would be read as part of
    // the hex escape.
    const ReadCase cases[] = {
        {"plain comma", "a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\r\n1,2\r\n",
         ',',
         {{"a", "b"}, {"1", "2"}}},
        {"semicolon with decimal commas", "a;b\n1,5;2,25\n", ';', {{"a", "b"}, {"1,5", "2,25"}}},
        {"quoted delimiter", "a,b\n\"x,y\",z\n", ',', {{"a", "b"}, {"x,y", "z"}}},
        {"doubled quotes", "a\n\"say \"\"hi\"\"\"\n", ',', {{"a"}, {"say \"hi\""}}},
        {"line break in a field, CRLF",
         "a,b\r\n\"one\r\ntwo\",3\r\n",
         ',',
         {{"a", "b"}, {"one\ntwo", "3"}}},
        {"mixed line ends",
         "a,b\r\n1,2\n3,4\r5,6",
         ',',
         {{"a", "b"}, {"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"blank lines skipped", "a\n\n1\r\n\r\n2\n", ',', {{"a"}, {"1"}, {"2"}}},
        {"trailing empty field", "a,b\n1,\n", ',', {{"a", "b"}, {"1", ""}}},
        {"empty quoted field", "a,b\n\"\",x\n", ',', {{"a", "b"}, {"", "x"}}},
        {"no final line end", "a\nlast", ',', {{"a"}, {"last"}}},
        {"UTF-8 text kept", "nome\nSão Paulo – ação\n", ',', {{"nome"}, {"São Paulo – ação"}}},
        {"starts with U+FEFB, not a byte-order mark", "\xEF\xBB\xBBx\n", ',', {{"\xEF\xBB\xBBx"}}},
        {"blank lines before a semicolon header",
         "\r\n\na;b\n1;2\n",
         ';',
         {{"a", "b"}, {"1", "2"}}},
        {"semicolon header with a quoted comma",
         "\"a,x\";b\n1;2\n",
         ';',
         {{"a,x", "b"}, {"1", "2"}}},
    };
    for (const auto& c : cases) {
        // Starts as 0, which is no case's delimiter, so the value compared must come from the
        // reader.
        char delimiter = 0;
        EXPECT_EQ(ReadAll(c.text, &delimiter), c.rows) << c.name;
        EXPECT_EQ(delimiter, c.delimiter) << c.name;
    }
}

TEST(CsvReader, CountsLinesAcrossQuotedLineBreaks) {
    std::vector<std::size_t> lines;
    ReadAll("h\n\"a\nb\nc\"\n\nnext\n", nullptr, &lines);
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 6}));
}

TEST(CsvReader, RefusesMalformedFilesNamingTheLine) {
    struct Bad {
        const char* name;
        std::string text;
        std::size_t line;
        const char* says;
    };
    const Bad cases[] = {
        {"quote never closed", "a\n1\n\"open\nstill\n", 3, "never closed"},
        {"text after a closing quote", "a,b\n\"x\"y,2\n", 2, "after the closing quote"},
        {"quote inside an unquoted field", "a\nab\"c\n", 2, "quote inside"},
        {"not UTF-8", "a\n\xC3\x28\n", 2, "not UTF-8"},
    };
    for (const auto& c : cases) {
        try {
            ReadAll(c.text);
            ADD_FAILURE() << c.name << ": read without complaint";
        } catch (const CsvError& e) {
            EXPECT_EQ(e.line, c.line) << c.name;
            EXPECT_NE(e.message.find(c.says), std::string::npos) << c.name << ": " << e.message;
        }
    }
}

TEST(CsvRow, QuotesOnlyWhatNeedsItAndReadsBackTheSame) {
    const std::vector<std::string> fields = {"plain",      "with,comma", "with \"quote\"",
                                             "two\nlines", "",           "semi;colon"};
    EXPECT_EQ(CsvRow({"a", "b"}), "a,b\r\n");
    // A comma is quoted even when the delimiter is a semicolon, and the other way round.
    EXPECT_EQ(CsvRow({"x;y", "1,5"}, ';'), "\"x;y\";\"1,5\"\r\n");
    // A bare empty field would leave a blank line, which the reader skips, and the row would be
    // lost.
    EXPECT_EQ(CsvRow({""}), "\"\"\r\n");
    // A field that starts with U+FEFF, first in the file, is not a byte-order mark.
    const Rows leading = ReadAll("\n\xEF\xBB\xBFId,x\n");
    // The blank line above kept the mark's bytes as part of the field. Written back they come
    // first in the file, so CsvRow must not leave them bare there, or the reader would strip them
    // and return "Id".
    EXPECT_EQ(ReadAll(CsvRow(leading[0])), leading);
    for (char delimiter : {',', ';'}) {
        // A plain header goes first because the delimiter is detected from it; the fields under
        // test hold both a comma and a semicolon.
        const std::string text =
            CsvRow({"h1", "h2", "h3", "h4", "h5", "h6"}, delimiter) + CsvRow(fields, delimiter);
        const Rows rows = ReadAll(text);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1], fields) << delimiter;
    }
}

}  // namespace
}  // namespace nuvadmin
