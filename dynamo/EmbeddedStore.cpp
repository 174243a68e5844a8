/*
 * Keeps DynamoDB-style tables in one SQLite database: nuv_tables holds each table's hash key name
 * and type, nuv_items one JSON text per item under the table name and key bytes. Writes normalize,
 * validate and encode an item, derive its key bytes from the table's definition and replace the
 * row; reads derive the key the same way and decode the JSON. One mutex guards the connection: the
 * public operations take it, while Exec and RequireTable expect it to be held already. Multi-step
 * writes run in a transaction that is rolled back on any exception.
 */
#include "dynamo/EmbeddedStore.h"

#include "dynamo/Error.h"
#include "dynamo/ItemRules.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/Number.h"
#include "dynamo/SqliteStatement.h"

namespace dynamo {

namespace {
using Statement = SqliteStatement;
constexpr int FORMAT_VERSION = 1;

[[noreturn]] void NotFound() {
    throw Error(ErrorKind::Service, "ResourceNotFoundException", "Requested resource not found",
                400);
}

[[noreturn]] void Invalid(const std::string& what) {
    throw Error(ErrorKind::Validation, "ValidationException", what, 400);
}

// Any other name reads as S; CreateTable stores only S, N and B.
AttributeType TypeFromName(const std::string& name) {
    if (name == "N") {
        return AttributeType::N;
    }
    if (name == "B") {
        return AttributeType::B;
    }
    return AttributeType::S;
}
}  // namespace

EmbeddedStore::EmbeddedStore(const std::string& path) {
    db_ = SqliteOpen(path, "embedded store");
    // The destructor does not run when a constructor throws, so both handlers close the connection
    // themselves.
    try {
        Exec("PRAGMA journal_mode=WAL");
        // With WAL, this level syncs less often: a power cut may lose the latest commits but does
        // not corrupt the database.
        Exec("PRAGMA synchronous=NORMAL");
        Statement version(db_, "PRAGMA user_version");
        version.Step();
        // A new database reports 0, passes the check below and is stamped 1 once its tables exist.
        const long long current = sqlite3_column_int64(version.stmt, 0);
        if (current > FORMAT_VERSION) {
            throw Error(ErrorKind::Transport, "StoreError",
                        "the embedded store " + path + " was written by a newer version");
        }
        Exec(
            "CREATE TABLE IF NOT EXISTS nuv_tables(name TEXT PRIMARY KEY, hash_key TEXT NOT NULL,"
            " hash_type TEXT NOT NULL)");
        // Without a rowid, rows live in primary key order, so key lookups and the ordered reads in
        // Scan need no separate index. BLOB keys compare byte by byte.
        Exec(
            "CREATE TABLE IF NOT EXISTS nuv_items(tbl TEXT NOT NULL, hkey BLOB NOT NULL,"
            " item TEXT NOT NULL, PRIMARY KEY(tbl, hkey)) WITHOUT ROWID");
        Exec("PRAGMA user_version=1");
    } catch (const Error&) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

EmbeddedStore::~EmbeddedStore() {
    sqlite3_close(db_);
}

void EmbeddedStore::Exec(const char* sql) {
    SqliteExec(db_, sql);
}

// Takes no lock itself. Inside a write transaction the definition it returns stays true until the
// commit.
TableSpec EmbeddedStore::RequireTable(const std::string& table) {
    Statement s(db_, "SELECT hash_key, hash_type FROM nuv_tables WHERE name = ?");
    s.Bind(1, table);
    if (!s.Step()) {
        NotFound();
    }
    return TableSpec{table, s.Text(0), TypeFromName(s.Text(1))};
}

// Yields the bytes stored in hkey, after checking the key against the table's definition. With
// keyOnly the item must consist of the key attribute alone, as for a lookup or a scan start;
// otherwise it is a full item being written. Callers pass normalized items, so that reads and
// writes agree on the bytes.
std::string EmbeddedStore::KeyBytes(const TableSpec& tableDef, const Item& itemOrKey,
                                    bool keyOnly) {
    auto it = itemOrKey.find(tableDef.hashKey);
    if (it == itemOrKey.end()) {
        Invalid(keyOnly ? "The provided key element does not match the schema"
                        : "One or more parameter values were invalid: Missing the key " +
                              tableDef.hashKey + " in the item");
    }
    if (keyOnly && itemOrKey.size() != 1) {
        Invalid("The provided key element does not match the schema");
    }
    const AttributeValue& v = it->second;
    if (v.type() != tableDef.hashKeyType) {
        Invalid("One or more parameter values were invalid: Type mismatch for key " +
                tableDef.hashKey + " expected: " + AttributeTypeName(tableDef.hashKeyType) +
                " actual: " + AttributeTypeName(v.type()));
    }
    // Number text is left to NormalizeNumber below.
    if (v.Scalar().empty() && v.type() != AttributeType::N) {
        Invalid(
            "One or more parameter values are not valid. The AttributeValue for a key "
            "attribute cannot contain an empty string value. Key: " +
            tableDef.hashKey);
    }
    return v.Is(AttributeType::N) ? NormalizeNumber(v.Scalar()) : v.Scalar();
}

// The consistency flag is ignored: the read goes to the same local database that the writes go to.
std::optional<Item> EmbeddedStore::GetItem(const std::string& table, const Item& key, bool) {
    std::lock_guard lock(mutex_);
    const TableSpec tableDef = RequireTable(table);
    Statement s(db_, "SELECT item FROM nuv_items WHERE tbl = ? AND hkey = ?");
    s.Bind(1, table);
    s.BindBlob(2, KeyBytes(tableDef, NormalizeItem(key), true));
    if (!s.Step()) {
        return std::nullopt;
    }
    return DecodeItem(s.Text(0));
}

void EmbeddedStore::PutItem(const std::string& table, const Item& item) {
    // Done before the lock and the transaction, so an invalid item throws with nothing to undo.
    Item stored = NormalizeItem(item);
    ValidateItem(stored);
    const std::string json = EncodeItem(stored);
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes SQLite's write lock at once, so no other connection can drop the table
    // between RequireTable and the insert.
    Exec("BEGIN IMMEDIATE");
    try {
        const TableSpec tableDef = RequireTable(table);
        Statement s(db_, "INSERT OR REPLACE INTO nuv_items(tbl, hkey, item) VALUES(?, ?, ?)");
        s.Bind(1, table);
        s.BindBlob(2, KeyBytes(tableDef, stored, false));
        s.Bind(3, json);
        s.Step();
        Exec("COMMIT");
    } catch (...) {
        // Calls SQLite directly and ignores the result, so a failed rollback cannot replace the
        // exception being rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

namespace {
// DynamoDB's `<` on two numbers: by value, not by text.
bool NumberLess(const std::string& a, const std::string& b) {
    // Integers are compared exactly first, because doubles merge neighbours above 2^53:
    // 9007199254740992 and 9007199254740993 would come out equal.
    const auto ia = ParseInteger(a);
    const auto ib = ParseInteger(b);
    if (ia && ib) {
        return *ia < *ib;
    }
    const auto da = ParseDouble(a);
    const auto db = ParseDouble(b);
    // Text that does not parse gives false, which PutItemIfNewer takes as "not newer".
    return da && db && *da < *db;
}
}  // namespace

bool EmbeddedStore::PutItemIfNewer(const std::string& table, const Item& item,
                                   const std::string& versionAttribute) {
    Item stored = NormalizeItem(item);
    ValidateItem(stored);
    // This iterator is used again in the comparison below, so stored must not change in between.
    const auto version = stored.find(versionAttribute);
    if (version == stored.end() || !version->second.Is(AttributeType::N)) {
        Invalid("the item has no number attribute " + versionAttribute + " to compare");
    }
    const std::string json = EncodeItem(stored);
    std::lock_guard lock(mutex_);
    // The write lock is taken before the old item is read; otherwise another connection could
    // store a newer version between the comparison and the replacement.
    Exec("BEGIN IMMEDIATE");
    try {
        const TableSpec tableDef = RequireTable(table);
        const std::string key = KeyBytes(tableDef, stored, false);
        Statement find(db_, "SELECT item FROM nuv_items WHERE tbl = ? AND hkey = ?");
        find.Bind(1, table);
        find.BindBlob(2, key);
        if (find.Step()) {
            // attribute_not_exists(#v) OR #v < :v; a stored value of another type
            // compares false, as DynamoDB's does.
            const Item existing = DecodeItem(find.Text(0));
            const auto old = existing.find(versionAttribute);
            // With 5 stored, an incoming 5 is refused, since 5 < 5 is false, and 6 is written. A
            // stored item without the attribute is replaced whatever the incoming version.
            if (old != existing.end() &&
                (!old->second.Is(AttributeType::N) ||
                 !NumberLess(old->second.Scalar(), version->second.Scalar()))) {
                // Refusal is a normal return, so the transaction has to be ended here; left open,
                // it would make the next BEGIN fail.
                Exec("ROLLBACK");
                return false;
            }
        }
        Statement s(db_, "INSERT OR REPLACE INTO nuv_items(tbl, hkey, item) VALUES(?, ?, ?)");
        s.Bind(1, table);
        s.BindBlob(2, key);
        s.Bind(3, json);
        s.Step();
        Exec("COMMIT");
        return true;
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

ScanPage EmbeddedStore::Scan(const ScanRequest& request) {
    if (request.limit && *request.limit <= 0) {
        Invalid(
            "1 validation error detected: Value at 'limit' failed to satisfy constraint: "
            "Member must have value greater than or equal to 1");
    }
    std::lock_guard lock(mutex_);
    const TableSpec tableDef = RequireTable(request.table);
    std::string after;
    bool hasStart = false;
    // An empty start key counts as none, and the scan begins at the first row.
    if (request.exclusiveStartKey && !request.exclusiveStartKey->empty()) {
        after = KeyBytes(tableDef, NormalizeItem(*request.exclusiveStartKey), true);
        hasStart = true;
    }
    // Resuming with "greater than" works even if the start key's own row no longer exists.
    Statement s(db_, hasStart ? "SELECT hkey, item FROM nuv_items WHERE tbl = ? AND hkey > ?"
                                " ORDER BY hkey"
                              : "SELECT hkey, item FROM nuv_items WHERE tbl = ? ORDER BY hkey");
    s.Bind(1, request.table);
    if (hasStart) {
        s.BindBlob(2, after);
    }
    ScanPage page;
    std::size_t bytes = 0;
    long long scanned = 0;
    std::optional<Item> lastKey;
    while (s.Step()) {
        // Tested only after Step has found another row. With limit 2 and three rows, the third
        // Step ends the page at key 2; with two rows the loop simply runs out, and the missing
        // lastEvaluatedKey tells the caller the scan is complete. The size test precedes the read,
        // so the last item may carry a page past SCAN_PAGE_BYTES.
        if ((request.limit && scanned >= *request.limit) || bytes >= SCAN_PAGE_BYTES) {
            // Another item remains: the page ends at the last one read.
            page.lastEvaluatedKey = std::move(lastKey);
            break;
        }
        Item item = DecodeItem(s.Text(1));
        bytes += ItemSize(item);
        // Counted before the conditions are applied, so limit bounds the items read, not those
        // returned. A page may hold no items and still have a lastEvaluatedKey.
        ++scanned;
        // Taken before push_back moves the item away.
        lastKey = KeyOf(tableDef.hashKey, item.at(tableDef.hashKey));
        if (MatchesConditions(item, request.conditions)) {
            page.items.push_back(std::move(item));
        }
    }
    page.scannedCount = scanned;
    page.bytes = bytes;
    return page;
}

void EmbeddedStore::CreateTable(const TableSpec& tableDef) {
    ValidateTableName(tableDef.name);
    if (tableDef.hashKey.empty()) {
        Invalid("the table needs a hash key");
    }
    // KeyBytes works from Scalar(), which holds a value for just these three types.
    if (tableDef.hashKeyType != AttributeType::S && tableDef.hashKeyType != AttributeType::N &&
        tableDef.hashKeyType != AttributeType::B) {
        Invalid("a hash key is S, N or B");
    }
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT OR IGNORE INTO nuv_tables(name, hash_key, hash_type) VALUES(?, ?, ?)");
    s.Bind(1, tableDef.name);
    s.Bind(2, tableDef.hashKey);
    s.Bind(3, AttributeTypeName(tableDef.hashKeyType));
    s.Step();
    // OR IGNORE leaves an existing row alone and changes nothing, so zero means the name is taken.
    // The count belongs to the connection's latest insert, so it is read before the lock is
    // released.
    if (sqlite3_changes(db_) == 0) {
        throw Error(ErrorKind::Service, "ResourceInUseException",
                    "Table already exists: " + tableDef.name, 400);
    }
}

void EmbeddedStore::DeleteTable(const std::string& table) {
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
        // Makes an unknown table an error; the deletes alone would succeed without removing
        // anything.
        RequireTable(table);
        // Items and definition go in one transaction, otherwise leftover items could reappear in a
        // new table of the same name.
        Statement items(db_, "DELETE FROM nuv_items WHERE tbl = ?");
        items.Bind(1, table);
        items.Step();
        Statement tables(db_, "DELETE FROM nuv_tables WHERE name = ?");
        tables.Bind(1, table);
        tables.Step();
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

TableSpec EmbeddedStore::DescribeTable(const std::string& table) {
    std::lock_guard lock(mutex_);
    return RequireTable(table);
}

void EmbeddedStore::PutItems(const std::string& table, const std::vector<Item>& items) {
    PutInOneTransaction({{&table, &items}});
}

void EmbeddedStore::PutTables(
    const std::vector<std::pair<std::string, std::vector<Item>>>& tables) {
    // Pointers avoid copying the items; they refer to the caller's data, which outlives this call.
    std::vector<std::pair<const std::string*, const std::vector<Item>*>> refs;
    refs.reserve(tables.size());
    for (const auto& [table, items] : tables) {
        refs.emplace_back(&table, &items);
    }
    PutInOneTransaction(refs);
}

// Every item is checked and encoded before the transaction begins, so a bad one writes
// nothing and the lock is held only for the inserts.
void EmbeddedStore::PutInOneTransaction(
    const std::vector<std::pair<const std::string*, const std::vector<Item>*>>& tables) {
    // prepared[t] holds the items of tables[t], each beside its JSON, because the key bytes are
    // still to be derived from the item.
    std::vector<std::vector<std::pair<Item, std::string>>> prepared(tables.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
        prepared[t].reserve(tables[t].second->size());
        for (const auto& item : *tables[t].second) {
            Item stored = NormalizeItem(item);
            ValidateItem(stored);
            std::string json = EncodeItem(stored);
            prepared[t].emplace_back(std::move(stored), std::move(json));
        }
    }
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
        Statement s(db_, "INSERT OR REPLACE INTO nuv_items(tbl, hkey, item) VALUES(?, ?, ?)");
        for (std::size_t t = 0; t < tables.size(); ++t) {
            const std::string& table = *tables[t].first;
            // An unknown table throws here and also undoes the inserts made for the tables before
            // it.
            const TableSpec tableDef = RequireTable(table);
            for (const auto& [stored, json] : prepared[t]) {
                // SQLite refuses new bindings on a statement that has been stepped until it is
                // reset.
                sqlite3_reset(s.stmt);
                s.Bind(1, table);
                // Key checks need the table's definition, so a missing or mistyped key shows up
                // only here, and the rollback removes the rows already inserted.
                s.BindBlob(2, KeyBytes(tableDef, stored, false));
                s.Bind(3, json);
                s.Step();
            }
        }
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Items are pulled, encoded and inserted one at a time, so a long stream is never held in memory,
// yet all of it commits or none does. Both callbacks run with the mutex held, so they must not
// call back into this store.
void EmbeddedStore::PutStream(const std::string& table, const std::function<bool(Item&)>& next,
                              const std::function<void(std::size_t)>& progress) {
    constexpr std::size_t REPORT_EVERY = 5000;
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
        const TableSpec tableDef = RequireTable(table);
        Statement s(db_, "INSERT OR REPLACE INTO nuv_items(tbl, hkey, item) VALUES(?, ?, ?)");
        std::size_t written = 0;
        Item item;
        while (next(item)) {
            Item stored = NormalizeItem(std::move(item));
            // Hands next() an empty item rather than a moved-from one.
            item = Item();
            ValidateItem(stored);
            sqlite3_reset(s.stmt);
            s.Bind(1, table);
            s.BindBlob(2, KeyBytes(tableDef, stored, false));
            s.Bind(3, EncodeItem(stored));
            s.Step();
            // For 12000 items progress gets 5000 and 10000 here, before anything is committed,
            // then 12000 after the commit. An empty stream reports a single 0.
            if (++written % REPORT_EVERY == 0 && progress) {
                progress(written);
            }
        }
        Exec("COMMIT");
        if (progress) {
            progress(written);
        }
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<std::string> EmbeddedStore::ListTables() {
    std::lock_guard lock(mutex_);
    // Reads the definitions, so tables without items are listed too.
    Statement s(db_, "SELECT name FROM nuv_tables ORDER BY name");
    std::vector<std::string> names;
    while (s.Step()) {
        names.push_back(s.Text(0));
    }
    return names;
}

}  // namespace dynamo
