// The tables' CSV column layouts: how cells are read (numbers, dates, flags), rows that are
// refused, and every demo item surviving item -> row -> item.
#include <gtest/gtest.h>

#include <fstream>

#include "dynamo/JsonCodec.h"
#include "tools/nuvadmin/CsvLayouts.h"

namespace nuvadmin {
namespace {

// Gives the header mapping 0, 1, 2 and so on, as if a CSV file listed the layout's columns in the
// layout's own order. Rows passed to RowToItem along with it must have their cells in that order,
// which Row and ItemToRow both provide.
std::vector<int> AllColumns(const CsvLayout& layout) {
    std::vector<int> header;
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        header.push_back(static_cast<int>(i));
    }
    return header;
}

// Turns cells given by column name into a full row in layout order. Columns that are not named
// stay empty, which is how the tests leave a cell out. A name the layout doesn't have is dropped
// without a word, so a misspelt one looks like an empty cell.
std::vector<std::string> Row(const CsvLayout& layout,
                             const std::map<std::string, std::string>& cells) {
    std::vector<std::string> row(layout.columns.size());
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        auto it = cells.find(layout.columns[i].name);
        if (it != cells.end()) {
            row[i] = it->second;
        }
    }
    return row;
}

// The result of ParseDecimal is text with a point, whichever mark the cell used. Two commas,
// letters and an empty cell give no value.
TEST(CsvCells, NumbersAndDatesAsBrazilianSheetsWriteThem) {
    const std::pair<const char*, std::optional<std::string>> decimals[] = {
        {"3", "3"},         {"2,5", "2.5"},          {"2.5", "2.5"},
        {"-0,75", "-0.75"}, {"1,2,3", std::nullopt}, {"abc", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [cell, expected] : decimals) {
        EXPECT_EQ(ParseDecimal(cell), expected) << cell;
    }
    // Midnight in Brasília (UTC-3) of each day.
    const std::pair<const char*, std::optional<long long>> dates[] = {
        {"15/11/2026", 1794711600},   {"01/01/1970", 10800},        {"29/02/2024", 1709175600},
        {"29/02/2026", std::nullopt}, {"31/04/2026", std::nullopt}, {"1/1/2026", std::nullopt},
        {"2026-01-01", std::nullopt}, {"00/01/2026", std::nullopt}, {"01/13/2026", std::nullopt}};
    // 01/01/1970 gives 10800, the three hours by which Brasília's midnight trails UTC. 29/02
    // exists in 2024 but not in 2026, April has no 31st, and 1/1/2026 is refused because day and
    // month need two digits each.
    for (const auto& [cell, expected] : dates) {
        EXPECT_EQ(ParseDayMonthYear(cell), expected) << cell;
    }
}

TEST(CsvLayouts, RowsBecomeTheItemsTheGameReads) {
    // FindCsvLayout returns a pointer that is used at once, so the name must be that of a table
    // with a layout.
    const CsvLayout& objective = *FindCsvLayout("NUV_Questions.Objective");
    const dynamo::Item item = RowToItem(objective, AllColumns(objective),
                                        Row(objective, {{"Id", "q1"},
                                                        {"Level", "2,0"},
                                                        {"Question", "Q?"},
                                                        {"CorrectAnswer", "2"},
                                                        {"Answer1", "a"},
                                                        {"Answer2", "b"}}));
    // "2,0" counts as a whole number and is stored as 2. The Answer columns are gathered into one
    // list, and columns with empty cells leave no attribute behind. The encoded text has the
    // attributes in order of name, not of column.
    EXPECT_EQ(
        dynamo::EncodeItem(item),
        R"({"Answers":{"L":[{"S":"a"},{"S":"b"}]},"CorrectAnswer":{"N":"2"},"Id":{"S":"q1"},"Level":{"N":"2"},"Question":{"S":"Q?"}})");

    const CsvLayout& cards = *FindCsvLayout("NUV_Questions.Cards");
    const dynamo::Item cardItem = RowToItem(cards, AllColumns(cards),
                                            Row(cards, {{"Id", "c1"},
                                                        {"Card1", "a.png"},
                                                        {"Card1Correct", "sim"},
                                                        {"Card2", "b.png"},
                                                        {"Card2Correct", "não"}}));
    // A picture column and its Correct column become one map in the list, with "sim" stored as the
    // number 1.
    EXPECT_EQ(dynamo::EncodeItem(cardItem.find("Cards")->second.AsList()[0].AsMap()),
              R"({"ImageUri":{"S":"a.png"},"IsCorrect":{"N":"1"}})");

    const CsvLayout& players = *FindCsvLayout("NUV_Players");
    const dynamo::Item player =
        RowToItem(players, AllColumns(players),
                  Row(players, {{"Cpf", "52998224725"}, {"Registration", "1"}, {"Active", "1"}}));
    // No Id was given: it is made from the Cpf by adding the dots and the dash.
    EXPECT_EQ(player.find("Id")->second.Scalar(), "529.982.247-25");
}

TEST(CsvLayouts, RefusesCellsNamingTheColumn) {
    // The column is the one the error must name, and says is a piece of its message.
    struct Bad {
        const char* table;
        std::map<std::string, std::string> cells;
        const char* column;
        const char* says;
    };
    // "1,5" is a good decimal but not a whole number, so Level refuses it. Answer3 without Answer2
    // is refused because the list would close the gap and make "c" the second answer. In the Birth
    // case the Cpf is only "1", yet the date is what gets reported: this step doesn't stop at a
    // bad CPF.
    const Bad cases[] = {
        {"NUV_Questions.Objective", {{"Level", "1"}}, "Id", "may not be empty"},
        {"NUV_Questions.Objective", {{"Id", "q"}, {"Level", "1,5"}}, "Level", "whole number"},
        {"NUV_Questions.Objective",
         {{"Id", "q"}, {"Answer1", "a"}, {"Answer3", "c"}},
         "Answer3",
         "earlier"},
        {"NUV_Questions.Boolean", {{"Id", "q"}, {"Answer", "talvez"}}, "Answer", "1 or 0"},
        {"NUV_Campaigns", {{"Id", "c"}, {"Begin", "31/02/2026"}}, "Begin", "dd/MM/yyyy"},
        {"NUV_Players",
         {{"Cpf", "1"}, {"Registration", "1"}, {"Birth", "1990-01-01"}},
         "Birth",
         "dd/MM/yyyy"},
        {"NUV_Players", {{"Cpf", "52998224725"}}, "Registration", "may not be empty"},
    };
    for (const auto& c : cases) {
        const CsvLayout& layout = *FindCsvLayout(c.table);
        try {
            RowToItem(layout, AllColumns(layout), Row(layout, c.cells));
            // ADD_FAILURE notes the failure and lets the loop go on, so one accepted row doesn't
            // hide the cases after it.
            ADD_FAILURE() << c.table << " " << c.column << ": accepted";
        } catch (const CellError& e) {
            EXPECT_EQ(e.column, c.column);
            EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
        }
    }
}

TEST(CsvLayouts, EveryDemoItemSurvivesTheRoundTrip) {
    // Goes through the layouts themselves, so a new layout is covered at once, but it also needs a
    // demo file named after its table, or the ASSERT below stops the test.
    for (const auto& layout : CsvLayouts()) {
        std::ifstream in(std::string(NUV_CONTENT_DIR) + "/tables/" + layout.table + ".jsonl");
        ASSERT_TRUE(in) << layout.table;
        std::string line;
        int items = 0;
        while (std::getline(in, line)) {
            if (line.empty()) {
                continue;
            }
            const dynamo::Item item = dynamo::DecodeItem(line);
            // Only the layout's attributes travel through CSV (players keep their
            // game state in the store, see the import's merge).
            dynamo::Item expected;
            // Several columns can feed one attribute, as the answers do; writing the same value
            // again then changes nothing.
            for (const auto& column : layout.columns) {
                if (auto it = item.find(column.attribute); it != item.end()) {
                    expected.insert_or_assign(column.attribute, it->second);
                }
            }
            const dynamo::Item back =
                RowToItem(layout, AllColumns(layout), ItemToRow(layout, expected));
            // Compares the encoded text, so a change of type, such as a number turned into a
            // string, fails as well as a changed value.
            EXPECT_EQ(dynamo::EncodeItem(back), dynamo::EncodeItem(expected)) << layout.table;
            ++items;
        }
        // Without this an empty demo file would pass with nothing compared.
        EXPECT_GT(items, 0) << layout.table;
    }
}

}  // namespace
}  // namespace nuvadmin
