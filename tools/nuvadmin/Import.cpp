/*
 * Reads a file of items twice, first to check it and then to stream it into a store.
 * OpenItemSource picks a JSON-lines or CSV reader behind one interface, and both report trouble by
 * throwing ImportProblem with the place in the file. CheckImport runs the source to its end and
 * collects problems, and ImportFile stops there if it finds one. Otherwise ImportFile restarts the
 * same source and lets the store pull items from it one by one, merging player rows into the
 * stored records on the way. The source keeps its position between calls, so Restart has to come
 * between the two passes.
 */
#include "tools/nuvadmin/Import.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <unordered_map>

#include "backend/QuestionRows.h"
#include "backend/Records.h"
#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/Error.h"
#include "dynamo/ItemRules.h"
#include "dynamo/JsonCodec.h"
#include "tools/nuvadmin/Csv.h"
#include "tools/nuvadmin/CsvLayouts.h"
#include "tools/nuvadmin/StoreAccess.h"

namespace nuvadmin {

namespace {

// Holds one line of the file at a time. The constructor opens the file through Restart, so an
// unreadable file throws before there is an object to use.
class JsonLinesSource final : public ItemSource {
public:
    explicit JsonLinesSource(std::filesystem::path file) : file_(std::move(file)) { Restart(); }

    bool Next(SourceItem& out) override {
        while (std::getline(in_, line_)) {
            ++number_;
            // The file is opened in binary mode, so a line ending in CR LF still has its CR here.
            if (!line_.empty() && line_.back() == '\r') {
                line_.pop_back();
            }
            if (line_.find_first_not_of(" \t") == std::string::npos) {
                continue;
            }
            out.where = file_.string() + " line " + std::to_string(number_);
            try {
                out.item = dynamo::DecodeItem(line_);
            } catch (const dynamo::Error& e) {
                // The bad line has already been consumed and counted, so the next call goes on
                // with the line after it. CheckImport relies on this to gather several problems in
                // one run.
                throw ImportProblem{out.where + ": " + e.detail() +
                                    " (expected one DynamoDB JSON item on the line)"};
            }
            return true;
        }
        return false;
    }

    void Restart() override {
        // A new stream replaces the old one because the first pass leaves it at end of file with
        // its failure bits set.
        in_ = std::ifstream(file_, std::ios::binary);
        if (!in_) {
            throw ImportProblem{"cannot read " + file_.string()};
        }
        number_ = 0;
    }

private:
    std::filesystem::path file_;
    std::ifstream in_;
    std::string line_;
    std::size_t number_ = 0;
};

// Reads the header in Restart and maps it to the layout there, so Next only has to deal with data
// rows. The layout is kept by reference and must outlive this object.
class CsvSource final : public ItemSource {
public:
    CsvSource(const CsvLayout& layout, std::filesystem::path file)
        : layout_(layout), file_(std::move(file)) {
        Restart();
    }

    bool Next(SourceItem& out) override {
        std::size_t line = 0;
        try {
            if (!reader_->Next(cells_, line)) {
                return false;
            }
        } catch (const CsvError& e) {
            throw ImportProblem{file_.string() + " line " + std::to_string(e.line) + ": " +
                                e.message};
        }
        ++row_;
        // Rows are counted from the first one after the header, while the line comes from the
        // reader. Both are given because a quoted CSV field may contain line breaks, and then the
        // two numbers drift apart.
        out.where = file_.string() + " row " + std::to_string(row_) + " (line " +
                    std::to_string(line) + ")";
        // Only a row longer than the header is refused here, since its extra cells would have no
        // entry in header_. A shorter row goes on to RowToItem.
        if (cells_.size() > header_.size()) {
            throw ImportProblem{out.where + ": " + std::to_string(cells_.size()) +
                                " fields, but the header has " + std::to_string(header_.size())};
        }
        try {
            out.item = RowToItem(layout_, header_, cells_);
        } catch (const CellError& e) {
            // Finds the 1-based position of the column in this file, which can differ from its
            // place in the layout. It stays 0 when the header has no such column, and the message
            // then gives the name alone.
            std::size_t column = 0;
            for (std::size_t i = 0; i < names_.size(); ++i) {
                if (names_[i] == e.column) {
                    column = i + 1;
                }
            }
            throw ImportProblem{out.where + " column " +
                                (column ? std::to_string(column) + " " : std::string()) + e.column +
                                ": " + e.message};
        }
        return true;
    }

    void Restart() override {
        in_ = std::ifstream(file_, std::ios::binary);
        if (!in_) {
            throw ImportProblem{"cannot read " + file_.string()};
        }
        // The reader is rebuilt along with the stream, so nothing it kept from the earlier pass
        // carries over.
        reader_ = std::make_unique<CsvReader>(in_);
        row_ = 0;
        std::size_t line = 0;
        try {
            // Taking the header here leaves the reader at the first data row, which is what the
            // first call to Next expects.
            if (!reader_->Next(names_, line)) {
                throw ImportProblem{file_.string() + ": empty; expected a header line (" +
                                    Join(HeaderOf(layout_)) + ")"};
            }
        } catch (const CsvError& e) {
            throw ImportProblem{file_.string() + " line " + std::to_string(e.line) + ": " +
                                e.message};
        }
        header_.clear();
        // Entry i of header_ becomes the layout index of the file's column i, so columns may come
        // in any order. With a layout of A, B, C and a file headed C, A, header_ is 2, 0. A name
        // the layout lacks is refused, so no -1 gets into header_.
        for (std::size_t i = 0; i < names_.size(); ++i) {
            int found = -1;
            for (std::size_t c = 0; c < layout_.columns.size(); ++c) {
                if (layout_.columns[c].name == names_[i]) {
                    found = static_cast<int>(c);
                }
            }
            if (found < 0) {
                throw ImportProblem{file_.string() + " line 1 column " + std::to_string(i + 1) +
                                    ": unknown column \"" + names_[i] + "\" for " + layout_.table +
                                    " (expected " + Join(HeaderOf(layout_)) +
                                    "; nuvadmin template " + layout_.table + " writes them)"};
            }
            header_.push_back(found);
        }
        // Optional columns may be left out of the file. A missing required one is reported once
        // here, against the header, instead of again for each row.
        for (const auto& column : layout_.columns) {
            if (column.required &&
                std::find(names_.begin(), names_.end(), column.name) == names_.end()) {
                throw ImportProblem{file_.string() + " line 1: no column " + column.name +
                                    ", which " + layout_.table + " needs"};
            }
        }
    }

private:
    static std::string Join(const std::vector<std::string>& names) {
        std::string out;
        for (const auto& n : names) {
            out += (out.empty() ? "" : ", ") + n;
        }
        return out;
    }

    const CsvLayout& layout_;
    std::filesystem::path file_;
    std::ifstream in_;
    // Declared after in_, so it is destroyed before the stream it was built on.
    std::unique_ptr<CsvReader> reader_;
    std::vector<std::string> names_;
    std::vector<int> header_;
    std::vector<std::string> cells_;
    std::size_t row_ = 0;
};

// The record decoders of the game's tables: an attribute of the wrong shape is
// what the game would warn about and drop, so the import refuses it.
using ShapeCheck = std::function<void(const dynamo::Item&)>;

// The decoded record is thrown away. Only the dynamo::Error that decoding may throw matters, and
// CheckImport turns it into a problem.
template <class Record>
ShapeCheck CheckWith() {
    return [](const dynamo::Item& item) { (void)Record::Schema().FromItem(item); };
}

// Built once, on first use. A table that is not listed gets no shape check in CheckImport, only
// the key and item rules.
const std::unordered_map<std::string, ShapeCheck>& ShapeChecks() {
    using NuvBackend::QuestionTableName;
    using Type = NuvBackend::QuestionType;
    static const std::unordered_map<std::string, ShapeCheck> checks = {
        {"NUV_Players", CheckWith<NuvBackend::NuvPlayer>()},
        {"NUV_Stats", CheckWith<NuvBackend::NuvStats>()},
        {"NUV_Answers", CheckWith<NuvBackend::NuvAnswer>()},
        {"NUV_Campaigns", CheckWith<NuvBackend::NuvCampaigns>()},
        {"NUV_Rank", CheckWith<NuvBackend::NuvRank>()},
        {"NUV_Activity", CheckWith<NuvBackend::NuvActivity>()},
        {"NUV_Time", CheckWith<NuvBackend::NuvTime>()},
        {"NUV_Themes", CheckWith<NuvBackend::QuestionTheme>()},
        {"NUV_Areas", CheckWith<NuvBackend::QuestionArea>()},
        {QuestionTableName(Type::Objective), CheckWith<NuvBackend::ObjectiveQuestionRow>()},
        {QuestionTableName(Type::Boolean), CheckWith<NuvBackend::BooleanQuestionRow>()},
        {QuestionTableName(Type::Concept), CheckWith<NuvBackend::ConceptQuestionRow>()},
        {QuestionTableName(Type::Cards), CheckWith<NuvBackend::CardsQuestionRow>()},
        {QuestionTableName(Type::Image), CheckWith<NuvBackend::ImageQuestionRow>()},
    };
    return checks;
}

// DynamoDB keys can only be strings, numbers or binary, so the default case stands for the string
// key.
const char* TypeWord(dynamo::AttributeType type) {
    switch (type) {
        case dynamo::AttributeType::N:
            return "a number";
        case dynamo::AttributeType::B:
            return "binary";
        default:
            return "a string";
    }
}

}  // namespace

std::unique_ptr<ItemSource> OpenItemSource(const std::string& table,
                                           const std::filesystem::path& file) {
    // The comparison is exact: only .csv and .CSV select the CSV reader, and any other extension
    // is read as JSON lines.
    if (file.extension() == ".csv" || file.extension() == ".CSV") {
        const CsvLayout* layout = FindCsvLayout(table);
        if (!layout) {
            throw ImportProblem{"no CSV layout for " + table +
                                " (CSV imports: the question tables, NUV_Themes, NUV_Areas, "
                                "NUV_Campaigns, NUV_Players); give one JSON item per line"};
        }
        return std::make_unique<CsvSource>(*layout, file);
    }
    return std::make_unique<JsonLinesSource>(file);
}

// Reads from the source's current position and leaves it wherever reading stopped, so the caller
// must call Restart before reading the items again. Each item adds at most one problem: its key is
// checked first, and the remaining rules run only if the key passed.
std::vector<std::string> CheckImport(ItemSource& source, const dynamo::TableSpec& tableDef,
                                     std::size_t limit, std::size_t* count) {
    std::vector<std::string> problems;
    // Keys seen, by hash: a repeated key would make DynamoDB refuse the batch
    // and, in one file, means one of the two rows is a mistake.
    std::unordered_map<std::size_t, std::string> seen;
    const auto shape = ShapeChecks().find(tableDef.name);
    std::size_t items = 0;
    SourceItem next;
    for (;;) {
        try {
            if (!source.Next(next)) {
                break;
            }
        } catch (const ImportProblem& p) {
            problems.push_back(p.message);
            if (problems.size() >= limit) {
                break;
            }
            // An unreadable line or row is not counted as an item, and reading goes on with the
            // next one.
            continue;
        }
        ++items;
        std::string problem;
        const auto key = next.item.find(tableDef.hashKey);
        if (key == next.item.end()) {
            problem = "field " + tableDef.hashKey + ": missing; expected " +
                      TypeWord(tableDef.hashKeyType) + ", the key of " + tableDef.name;
        } else if (!key->second.Is(tableDef.hashKeyType)) {
            problem = "field " + tableDef.hashKey + ": expected " + TypeWord(tableDef.hashKeyType) +
                      " (the key of " + tableDef.name + "), found " + dynamo::Describe(key->second);
        } else if (key->second.Scalar().empty()) {
            problem = "field " + tableDef.hashKey + ": empty; expected the item's key";
        } else {
            const std::size_t hash = std::hash<std::string>{}(key->second.Scalar());
            // The place of the first item with a key is kept, and emplace leaves it alone on a
            // repeat. If rows 2, 5 and 9 share a key, rows 5 and 9 are both reported against row
            // 2.
            auto [it, added] = seen.emplace(hash, next.where);
            if (!added) {
                problem = "field " + tableDef.hashKey + ": \"" + key->second.Scalar() +
                          "\" is already the key of " + it->second;
            }
        }
        if (problem.empty()) {
            try {
                // The normalized copy serves this validation only. The shape check below gets the
                // item as it was read, and the write pass does not use the copy either.
                dynamo::ValidateItem(dynamo::NormalizeItem(next.item));
                if (shape != ShapeChecks().end()) {
                    shape->second(next.item);
                }
            } catch (const dynamo::Error& e) {
                problem = e.detail();
            }
        }
        if (!problem.empty()) {
            problems.push_back(next.where + ": " + problem);
            if (problems.size() >= limit) {
                break;
            }
        }
    }
    // When the limit stops the loop early, this covers only the items read up to that point.
    if (count) {
        *count = items;
    }
    return problems;
}

std::size_t ImportFile(
    dynamo::Store& store, const std::string& table, const std::filesystem::path& file,
    const std::function<void(const std::string&, std::size_t, std::size_t)>& progress) {
    const dynamo::TableSpec tableDef = store.DescribeTable(table);
    std::unique_ptr<ItemSource> source;
    try {
        source = OpenItemSource(table, file);
    } catch (const ImportProblem& p) {
        throw ImportFailure{p.message + "; nothing was written"};
    }
    std::size_t total = 0;
    // The same 20 decides the wording below: at that number reading stopped early, so the real
    // total is unknown and the message says 20 or more.
    const auto problems = CheckImport(*source, tableDef, 20, &total);
    if (!problems.empty()) {
        std::string message;
        for (const auto& p : problems) {
            message += (message.empty() ? "" : "\n") + p;
        }
        message += "\nnothing was written to " + table + " (" +
                   (problems.size() >= 20 ? "20 or more problems"
                                          : std::to_string(problems.size()) + " problem" +
                                                (problems.size() == 1 ? "" : "s")) +
                   ")";
        throw ImportFailure{message};
    }
    if (progress) {
        progress("checked", total, total);
    }
    // A player's row sets the columns it has and keeps the rest of the stored
    // record (progress, score, save), which a replace would wipe out.
    std::unordered_map<std::string, dynamo::Item> players;
    // The whole table is loaded once, before writing, so the merge needs no lookup in the store
    // per row. The map stays empty for other tables, which switches the merge off.
    if (table == "NUV_Players") {
        ForEachItem(store, table, [&](const dynamo::Item& item) {
            auto id = item.find("Id");
            if (id != item.end()) {
                players.emplace(id->second.Scalar(), item);
            }
        });
    }
    // The check pass has used up the source, and without this the write pass would find no items.
    source->Restart();
    std::size_t written = 0;
    std::string lastWhere;
    try {
        store.PutStream(
            table,
            [&](dynamo::Item& item) {
                // The store pulls items through this callback, one per call, and false tells it
                // that the file has ended.
                SourceItem next;
                if (!source->Next(next)) {
                    return false;
                }
                lastWhere = next.where;
                if (!players.empty()) {
                    auto stored = players.find(next.item.find("Id")->second.Scalar());
                    if (stored != players.end()) {
                        dynamo::Item merged = stored->second;
                        // Row values replace stored attributes of the same name and the others
                        // stay. A stored A=1, B=2 with a row of B=3 gives A=1, B=3. An attribute
                        // the row lacks is therefore kept, and a list is replaced whole, not
                        // merged by element.
                        for (auto& [name, value] : next.item) {
                            merged.insert_or_assign(name, std::move(value));
                        }
                        next.item = std::move(merged);
                    }
                }
                item = std::move(next.item);
                return true;
            },
            [&](std::size_t done) {
                // Remembers the store's latest count, which the failure message below needs to
                // tell how far the write got.
                written = done;
                if (progress) {
                    progress("written", done, total);
                }
            });
    } catch (const dynamo::Error& e) {
        // With the embedded store, or when no progress was reported, the message says nothing was
        // written. For another store it gives the last count, such as 1000 of 2500, and advises
        // running the import again.
        if (dynamic_cast<dynamo::EmbeddedStore*>(&store) || written == 0) {
            throw ImportFailure{std::string(e.what()) + " (while writing " + lastWhere +
                                "); nothing of " + file.string() + " was written"};
        }
        throw ImportFailure{std::string(e.what()) + " (while writing near " + lastWhere +
                            "); the first " + std::to_string(written) + " of " +
                            std::to_string(total) +
                            " items were saved; every item was checked, so run the same import "
                            "again to finish: it saves the same items again by their keys"};
    } catch (const ImportProblem& p) {
        // The check pass read this file without a problem, so one that turns up while writing
        // means the content is no longer the same.
        throw ImportFailure{p.message + " (the file changed during the import)"};
    }
    return total;
}

}  // namespace nuvadmin
