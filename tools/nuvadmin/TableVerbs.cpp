// The store's own verbs: create-tables, put, get and scan.
#include <iostream>
#include <iterator>

#include "backend/Tables.h"
#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "tools/nuvadmin/StoreAccess.h"
#include "tools/nuvadmin/Verb.h"

namespace nuvadmin {

const Verb& CreateTablesVerb() {
    static const Verb verb{"create-tables",
                           "create-tables",
                           "create every table of the game with its hash key",
                           0,
                           0,
                           StoreUse::MayCreate,
                           {},
                           [](VerbContext& ctx) {
                               // The tables are made one by one. If one fails, those made before
                               // it remain, and a second run reports them as existing and goes on
                               // to the rest.
                               for (const auto& tableDef : NuvBackend::CloudTables()) {
                                   try {
                                       ctx.Store().CreateTable(tableDef);
                                       ctx.out << "created " << tableDef.name << "\n";
                                   } catch (const dynamo::Error& e) {
                                       // DynamoDB answers with this code when the table already
                                       // exists, which counts as success here. Other errors go on
                                       // to the caller and end the loop.
                                       if (e.code() != "ResourceInUseException") {
                                           throw;
                                       }
                                       ctx.out << "exists " << tableDef.name << "\n";
                                   }
                               }
                               return EXIT_OK;
                           }};
    return verb;
}

const Verb& PutVerb() {
    static const Verb verb{"put",
                           "put TABLE",
                           "save one item (DynamoDB JSON) read from standard input",
                           1,
                           1,
                           StoreUse::Existing,
                           {},
                           [](VerbContext& ctx) {
                               // The extra parentheses around the first iterator keep this from
                               // being parsed as a function declaration. The stream-buffer
                               // iterators read raw characters, so white space inside the JSON
                               // survives.
                               const std::string text((std::istreambuf_iterator<char>(ctx.in)),
                                                      std::istreambuf_iterator<char>());
                               // The whole of the input is decoded as one item, so it may span
                               // several lines, unlike the line-by-line output of scan.
                               ctx.Store().PutItem(ctx.words[0], dynamo::DecodeItem(text));
                               return EXIT_OK;
                           }};
    return verb;
}

const Verb& GetVerb() {
    static const Verb verb{
        "get",
        "get TABLE KEY",
        "print the item with that hash key; exit 3 when there is none",
        2,
        2,
        StoreUse::Existing,
        {},
        [](VerbContext& ctx) {
            const std::string& table = ctx.words[0];
            // The table is described first because the typed key depends on it: "42" becomes a
            // number when the hash key has type N, and a string when it has type S. The
            // description also supplies the key attribute's name.
            const dynamo::TableSpec tableDef = ctx.Store().DescribeTable(table);
            auto item = ctx.Store().GetItem(
                table, dynamo::KeyOf(tableDef.hashKey, KeyValue(tableDef, ctx.words[1])), true);
            // An absent item is an empty result and not a store error, so it is turned into a
            // Failure here to give scripts exit code 3.
            if (!item) {
                throw Failure{EXIT_NOT_FOUND, "no item with " + tableDef.hashKey + " \"" +
                                                  ctx.words[1] + "\" in " + table};
            }
            ctx.out << dynamo::EncodeItem(*item) << "\n";
            return EXIT_OK;
        }};
    return verb;
}

const Verb& ScanVerb() {
    static const Verb verb{"scan",
                           "scan TABLE",
                           "print every item, one per line",
                           1,
                           1,
                           StoreUse::Existing,
                           {},
                           [](VerbContext& ctx) {
                               // Items are printed as their page arrives, so a large table is not
                               // held in memory, and a failure midway leaves the earlier items
                               // already printed. No progress callback is passed, so this scan
                               // reports no counts.
                               ForEachItem(ctx.Store(), ctx.words[0],
                                           [&](const dynamo::Item& item) {
                                               ctx.out << dynamo::EncodeItem(item) << "\n";
                                           });
                               return EXIT_OK;
                           }};
    return verb;
}

}  // namespace nuvadmin
