/*
 * Speaks DynamoDB's JSON protocol over HTTP. Each operation writes its request body by hand and
 * passes it to Call, which has BuildRequest sign it, posts it and repeats it on retryable failures
 * until the attempts or the deadline run out. Answers with status 200 come back as raw text for
 * the operation to decode; others become an Error through ErrorFromAnswer. Operations that span
 * several requests, such as PutItems, ListTables and WaitForTable, loop around Call, so its
 * deadline covers each request rather than the whole operation.
 */
#include "dynamo/HttpDynamo.h"

#include <nlohmann/json.hpp>
#include <thread>

#include "dynamo/CurlTransport.h"
#include "dynamo/Error.h"
#include "dynamo/ItemRules.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/Number.h"
#include "dynamo/ScanGuard.h"
#include "engine/platform/BoundedJson.h"

namespace dynamo {

namespace {
// Service name and API version, which DynamoDB expects before the operation in X-Amz-Target, as in
// DynamoDB_20120810.GetItem.
constexpr char TARGET_PREFIX[] = "DynamoDB_20120810.";

// Splits an endpoint into the two parts that are signed. The scheme is compared as a whole and in
// lower case, so "httpx" and "HTTP" are refused. A port stays in the host: http with db:8000 and
// nothing after it gives host "db:8000" and path "/". User details before an @ are refused, since
// they would end up in the Host header.
void SplitUrl(const std::string& url, std::string& host, std::string& path) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos ||
        (url.compare(0, scheme, "http") != 0 && url.compare(0, scheme, "https") != 0)) {
        throw Error(ErrorKind::Validation, "InvalidEndpoint",
                    "the endpoint must be an http:// or https:// address");
    }
    const std::size_t hostStart = scheme + 3;
    const std::size_t slash = url.find('/', hostStart);
    host =
        url.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    if (host.empty() || host.find('@') != std::string::npos) {
        throw Error(ErrorKind::Validation, "InvalidEndpoint", "the endpoint has no usable host");
    }
}

// Adds nothing when there are no conditions. An Equal on "zone" followed by an existence test on
// "owner" gives the expression "#n0 = :v0 AND attribute_exists(#n1)", with #n0 and #n1 mapped to
// the two names and only :v0 in the values. The number is the condition's index, so placeholders
// stay unique even if an attribute appears twice.
void AppendConditionsJson(std::string& out, const std::vector<ScanCondition>& conditions) {
    if (conditions.empty()) {
        return;
    }
    // Names and values travel as placeholders, so no attribute name can change
    // what the expression means.
    std::string expression;
    std::string names;
    std::string values;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const auto& c = conditions[i];
        const std::string n = "#n" + std::to_string(i);
        if (!expression.empty()) {
            expression += " AND ";
        }
        if (!names.empty()) {
            names += ',';
        }
        AppendJsonString(names, n);
        names += ':';
        AppendJsonString(names, c.attribute);
        if (c.op == ScanOperator::Equal) {
            const std::string v = ":v" + std::to_string(i);
            expression.append(n).append(" = ").append(v);
            if (!values.empty()) {
                values += ',';
            }
            AppendJsonString(values, v);
            values += ':';
            AppendValueJson(values, c.value);
        } else {
            expression += "attribute_exists(" + n + ")";
        }
    }
    out += ",\"FilterExpression\":";
    AppendJsonString(out, expression);
    out += ",\"ExpressionAttributeNames\":{" + names + "}";
    // Left out when no condition compares a value, because DynamoDB rejects an empty
    // ExpressionAttributeValues.
    if (!values.empty()) {
        out += ",\"ExpressionAttributeValues\":{" + values + "}";
    }
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // An empty search text matches at every position, so without this check the loop would keep
    // inserting and not end. An unset session token comes in this way.
    if (what.empty()) {
        return text;
    }
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Steps over the replacement, so text just put in is not searched again.
        at += with.size();
    }
    return text;
}
// A 200 answer the operation must read: refused past the size and depth limits
// as an answer of the wrong shape, never handed to a recursive parser.
nlohmann::json ParseAnswer(const std::string& answer, const std::string& operation) {
    try {
        // Parser failures are turned into an Error here, so the nlohmann exceptions that callers
        // catch come from reading fields of the parsed answer.
        return engine::ParseJson(answer);
    } catch (const engine::JsonError& e) {
        throw Error(ErrorKind::Decode, "", "malformed " + operation + " answer: " + e.what());
    }
}

// The server's own words from an error page that is not DynamoDB's JSON: an XML
// <Message>, an HTML <title>, or the first line of plain text, kept short.
std::string MessageOfPage(const std::string& body) {
    auto between = [&](const std::string& open, const std::string& close) -> std::string {
        const std::size_t at = body.find(open);
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t from = at + open.size();
        const std::size_t to = body.find(close, from);
        return to == std::string::npos ? std::string() : body.substr(from, to - from);
    };
    std::string text = between("<Message>", "</Message>");
    if (text.empty()) {
        text = between("<title>", "</title>");
    }
    if (text.empty()) {
        text = between("<TITLE>", "</TITLE>");
    }
    // Plain text is used only if the body has no '<' at all; a page with markup but none of the
    // known tags gives an empty result.
    if (text.empty() && body.find('<') == std::string::npos) {
        text = body.substr(0, body.find('\n'));
    }
    std::string clean;
    // Control characters, line breaks among them, become spaces, so the message stays on one line
    // of a log.
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        clean += (u < 0x20 || u == 0x7F) ? ' ' : c;
    }
    const std::size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    constexpr std::size_t LONGEST = 200;
    if (clean.size() > LONGEST) {
        std::size_t cut = LONGEST;
        // Bytes of the form 10xxxxxx continue a character. If a three-byte character starts at
        // byte 199, byte 200 is such a byte, so cut steps back to 199 and the whole character is
        // dropped.
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) {
            --cut;  // never split a UTF-8 sequence
        }
        clean = clean.substr(0, cut) + "…";
    }
    return clean;
}

}  // namespace

// DynamoDB sends throttling errors with status 400, like errors that no retry can cure, so the
// code has to tell them apart. The match is exact and case-sensitive.
bool IsThrottlingCode(const std::string& code) {
    static const char* const CODES[] = {"Throttling",
                                        "ThrottlingException",
                                        "ThrottledException",
                                        "RequestThrottledException",
                                        "TooManyRequestsException",
                                        "ProvisionedThroughputExceededException",
                                        "TransactionInProgressException",
                                        "RequestLimitExceeded",
                                        "BandwidthLimitExceeded",
                                        "LimitExceededException",
                                        "RequestThrottled",
                                        "SlowDown",
                                        "PriorRequestNotComplete",
                                        "EC2ThrottledException"};
    for (const char* c : CODES) {
        if (code == c) {
            return true;
        }
    }
    return false;
}

HttpDynamo::HttpDynamo(const HttpDynamoConfig& config)
    : HttpDynamo(config, std::make_unique<CurlTransport>(
                             CurlOptions{config.connectTimeoutMs, config.requestTimeoutMs,
                                         std::size_t{32} * 1024 * 1024})) {}

// The signer is built from config_, not from the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so config_ must stay declared ahead
// of signer_.
HttpDynamo::HttpDynamo(HttpDynamoConfig config, std::unique_ptr<HttpTransport> transport,
                       Sleeper sleeper, Clock clock)
    : config_(std::move(config)),
      signer_(Credentials{config_.accessKeyId, config_.secretAccessKey, config_.sessionToken},
              config_.region, "dynamodb"),
      transport_(std::move(transport)),
      sleeper_(std::move(sleeper)),
      clock_(std::move(clock)),
      random_(std::random_device{}()) {
    if (config_.region.empty()) {
        throw Error(ErrorKind::Validation, "InvalidConfiguration", "no region is set");
    }
    url_ = config_.endpoint.empty() ? "https://dynamodb." + config_.region + ".amazonaws.com/"
                                    : config_.endpoint;
    SplitUrl(url_, host_, path_);
    // Calling an empty std::function throws, so real sleeping and the system clock stand in for
    // whichever the caller did not supply.
    if (!sleeper_) {
        sleeper_ = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    }
    if (!clock_) {
        clock_ = [] { return std::chrono::system_clock::now(); };
    }
    // Call compares its attempt count only after a request has been made; raising the limit to one
    // makes the setting agree with that.
    if (config_.maxAttempts < 1) {
        config_.maxAttempts = 1;
    }
}

HttpDynamo::~HttpDynamo() = default;

// The order matters: the headers to be signed, session token included, must be complete before
// they are copied into toSign, and Authorization is added last because it is computed from them.
// The same date string goes into the header and the signer, since the two must agree for the
// signature to hold. Changing the body or a signed header afterwards would invalidate the request.
HttpRequest HttpDynamo::BuildRequest(const std::string& operation, const std::string& body,
                                     std::chrono::system_clock::time_point time) const {
    HttpRequest request;
    request.url = url_;
    request.body = body;
    const std::string date = AmzDate(time);
    request.headers = {{"Content-Type", "application/x-amz-json-1.0"},
                       {"Host", host_},
                       {"X-Amz-Date", date},
                       {"X-Amz-Target", TARGET_PREFIX + operation}};
    if (!config_.sessionToken.empty()) {
        request.headers.emplace_back("X-Amz-Security-Token", config_.sessionToken);
    }
    SigningRequest toSign;
    toSign.method = "POST";
    toSign.path = path_;
    toSign.headers = request.headers;
    toSign.body = request.body;
    request.headers.emplace_back("Authorization", signer_.Sign(toSign, date).authorization);
    return request;
}

std::string HttpDynamo::Redact(std::string message) const {
    // Servers may echo the request's signing material back in their messages.
    for (const char* marker :
         {"The Canonical String for this request", "The String-to-Sign", "Canonical String",
          "String-to-Sign", "string to sign", "canonical request"}) {
        // Everything from the marker on is dropped, as the signing text that follows can run over
        // many lines. The longer markers come first so that the words leading up to it go too.
        const std::size_t at = message.find(marker);
        if (at != std::string::npos) {
            message = message.substr(0, at) + "[signing details removed]";
        }
    }
    std::size_t at = 0;
    // "Signature=" is ten characters long; the hex digits after it are replaced and the label
    // stays, so one can still see what stood there.
    while ((at = message.find("Signature=", at)) != std::string::npos) {
        std::size_t end = at + 10;
        while (end < message.size() && std::isxdigit(static_cast<unsigned char>(message[end]))) {
            ++end;
        }
        message.replace(at + 10, end - at - 10, "[removed]");
        at += 10;
    }
    message = ReplaceAll(std::move(message), config_.secretAccessKey, "[removed]");
    message = ReplaceAll(std::move(message), config_.sessionToken, "[removed]");
    return message;
}

// Builds the error from whatever the server sent. A body that is no JSON object leaves code and
// message empty, and both then get a fallback made from the status and, for the message, the text
// of the page.
Error HttpDynamo::ErrorFromAnswer(const HttpResponse& response) const {
    std::string code;
    std::string message;
    {
        const auto json = engine::ParseJsonOrDiscarded(response.body);
        if (json.is_object()) {
            if (auto t = json.find("__type"); t != json.end() && t->is_string()) {
                code = t->get<std::string>();
                // The type arrives with a namespace in front, separated by '#'. Only the part
                // after it is kept, because callers and IsThrottlingCode compare the short name.
                const std::size_t hash = code.rfind('#');
                if (hash != std::string::npos) {
                    code = code.substr(hash + 1);
                }
            }
            // Both spellings occur in answers; the first that holds a string is used.
            for (const char* key : {"message", "Message"}) {
                if (auto m = json.find(key); m != json.end() && m->is_string()) {
                    message = m->get<std::string>();
                    break;
                }
            }
        }
    }
    const int status = response.status;
    if (code.empty()) {
        code = status >= 500 ? "InternalServerError" : "HttpError";
    }
    if (message.empty()) {
        // Not DynamoDB's error JSON (a proxy or gateway page, say).
        message = "HTTP status " + std::to_string(status);
        if (std::string page = MessageOfPage(response.body); !page.empty()) {
            message += ": " + page;
        }
    }
    // A 503 or a 429 is retryable by its status, a 400 only by its code: ThrottlingException is
    // tried again, ResourceNotFoundException is not.
    const bool retryable = status >= 500 || status == 429 || IsThrottlingCode(code);
    return Error(ErrorKind::Service, code, Redact(message), status, retryable);
}

// With a base of 50 ms and a large enough maximum, attempt 1 waits between 0 and 100 ms and
// attempt 3 between 0 and 400 ms. The exponent stops at 20 so that a high attempt count cannot
// overflow the shift.
std::chrono::milliseconds HttpDynamo::Backoff(int attempt) {
    // Full jitter: a random wait up to base * 2^attempt, capped.
    const long long cap = std::min<long long>(
        config_.maxDelayMs, static_cast<long long>(config_.baseDelayMs) << std::min(attempt, 20));
    // Drawing a number changes the generator's state, so threads that back off at the same time
    // must take turns.
    std::lock_guard lock(randomMutex_);
    std::uniform_int_distribution<long long> pick(0, std::max<long long>(cap, 0));
    return std::chrono::milliseconds(pick(random_));
}

// Returns the body of a 200 answer or throws the last failure. The deadline covers all attempts
// and the waits between them, and is measured on the steady clock so that changes to the system
// time do not stretch or shorten it.
std::string HttpDynamo::Call(const std::string& operation, const std::string& body) {
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::milliseconds(config_.deadlineMs);
    for (int attempt = 1;; ++attempt) {
        // Built anew for every attempt: the signature contains the time, and DynamoDB refuses one
        // that has grown too old.
        HttpRequest request = BuildRequest(operation, body, clock_());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Each attempt gets only what is left of the deadline, and at least 1 ms, so a zero or
        // negative limit does not reach the transport.
        request.timeoutMs = std::max<long>(1, static_cast<long>(left.count()));
        const HttpResponse response = transport_->Post(request);
        std::optional<Error> failure;
        if (response.status == 0) {
            // Status 0 means that no HTTP answer came. It is retryable unless the transport
            // reports exactly the text compared here, as the same request would most likely bring
            // the same oversized answer. The comparison is by wording, so the two texts have to be
            // changed together.
            failure = Error(
                ErrorKind::Transport, "NetworkError",
                Redact(response.transportError.empty() ? "no answer" : response.transportError), 0,
                response.transportError != "the answer is larger than the client accepts");
        } else if (response.status == 200) {
            return response.body;
        } else {
            failure = ErrorFromAnswer(response);
        }
        // With maxAttempts at 3, the first two failures can lead to a wait and the third is
        // thrown.
        if (!failure->retryable() || attempt >= config_.maxAttempts) {
            throw *failure;
        }
        const auto wait = Backoff(attempt);
        // Gives up at once when the wait would pass the deadline, instead of sleeping for an
        // attempt that has no time left.
        if (std::chrono::steady_clock::now() + wait > deadline) {
            throw *failure;
        }
        sleeper_(wait);
    }
}

std::optional<Item> HttpDynamo::GetItem(const std::string& table, const Item& key,
                                        bool consistentRead) {
    std::string body = "{\"TableName\":";
    AppendJsonString(body, table);
    body += ",\"Key\":";
    AppendItemJson(body, key);
    if (consistentRead) {
        body += ",\"ConsistentRead\":true";
    }
    body += '}';
    return DecodeGetItemResponse(Call("GetItem", body));
}

void HttpDynamo::PutItem(const std::string& table, const Item& item) {
    // DynamoDB's own checks, made here so that every server behaves alike (some
    // local servers accept duplicate numbers in a set, for one).
    ValidateItem(item);
    std::string body = "{\"TableName\":";
    AppendJsonString(body, table);
    body += ",\"Item\":";
    AppendItemJson(body, item);
    body += '}';
    // The answer's body is not read; a return without an exception means status 200.
    Call("PutItem", body);
}

// Writes the item if none with this key carries the version attribute yet, or if the stored
// version is lower. With 7 stored, 8 is written, while 7 and 6 make the condition fail and give
// false. Other failures are thrown.
bool HttpDynamo::PutItemIfNewer(const std::string& table, const Item& item,
                                const std::string& versionAttribute) {
    ValidateItem(item);
    const auto version = item.find(versionAttribute);
    // The version must be an N, because the condition is meant to compare by number: as strings,
    // "10" would sort before "9".
    if (version == item.end() || !version->second.Is(AttributeType::N)) {
        throw Error(ErrorKind::Validation, "ValidationException",
                    "the item has no number attribute " + versionAttribute + " to compare", 400);
    }
    std::string body = "{\"TableName\":";
    AppendJsonString(body, table);
    body += ",\"Item\":";
    AppendItemJson(body, item);
    // The name travels as a placeholder, so no attribute name can change the condition.
    body +=
        ",\"ConditionExpression\":\"attribute_not_exists(#v) OR #v < :v\","
        "\"ExpressionAttributeNames\":{\"#v\":";
    AppendJsonString(body, versionAttribute);
    body += "},\"ExpressionAttributeValues\":{\":v\":";
    AppendValueJson(body, version->second);
    body += "}}";
    try {
        Call("PutItem", body);
        return true;
    } catch (const Error& e) {
        if (e.code() == "ConditionalCheckFailedException") {
            return false;
        }
        throw;
    }
}

// Fetches a single page; to go on, the caller passes the key where the last page ended as
// exclusiveStartKey. An empty start key is left out of the request, which then begins at the start
// of the table.
ScanPage HttpDynamo::Scan(const ScanRequest& request) {
    std::string body = "{\"TableName\":";
    AppendJsonString(body, request.table);
    if (request.consistentRead) {
        body += ",\"ConsistentRead\":true";
    }
    if (request.limit) {
        body += ",\"Limit\":" + std::to_string(*request.limit);
    }
    if (request.exclusiveStartKey && !request.exclusiveStartKey->empty()) {
        body += ",\"ExclusiveStartKey\":";
        AppendItemJson(body, *request.exclusiveStartKey);
    }
    AppendConditionsJson(body, request.conditions);
    body += '}';
    const std::string answer = Call("Scan", body);
    ScanPage page = DecodeScanResponse(answer);
    // Counts the answer's JSON text as received, not the size of the decoded items.
    page.bytes = answer.size();
    return page;
}

// Defines a hash key and no sort key, and blocks until the table is usable, because DynamoDB
// answers CreateTable while the table is still being set up. If it is not active after 60 seconds,
// WaitForTable throws although the table may exist.
void HttpDynamo::CreateTable(const TableSpec& tableDef) {
    std::string body = "{\"TableName\":";
    AppendJsonString(body, tableDef.name);
    body += ",\"AttributeDefinitions\":[{\"AttributeName\":";
    AppendJsonString(body, tableDef.hashKey);
    body += ",\"AttributeType\":\"";
    body += AttributeTypeName(tableDef.hashKeyType);
    body += "\"}],\"KeySchema\":[{\"AttributeName\":";
    AppendJsonString(body, tableDef.hashKey);
    body += ",\"KeyType\":\"HASH\"}],\"BillingMode\":\"PAY_PER_REQUEST\"}";
    Call("CreateTable", body);
    WaitForTable(tableDef.name, std::chrono::seconds(60));
}

TableSpec HttpDynamo::DescribeTable(const std::string& table) {
    std::string body = "{\"TableName\":";
    AppendJsonString(body, table);
    body += '}';
    const std::string answer = Call("DescribeTable", body);
    try {
        const auto json = ParseAnswer(answer, "DescribeTable").at("Table");
        TableSpec tableDef{table, "", AttributeType::S};
        // The key schema gives the hash key's name without its type, so the name is found first
        // and then looked up among the attribute definitions. A type other than N or B is read as
        // S.
        for (const auto& k : json.at("KeySchema")) {
            if (k.at("KeyType") == "HASH") {
                tableDef.hashKey = k.at("AttributeName").get<std::string>();
            }
        }
        for (const auto& d : json.at("AttributeDefinitions")) {
            if (d.at("AttributeName") == tableDef.hashKey) {
                const std::string type = d.at("AttributeType").get<std::string>();
                tableDef.hashKeyType = type == "N"   ? AttributeType::N
                                       : type == "B" ? AttributeType::B
                                                     : AttributeType::S;
            }
        }
        // This Error is not a JSON exception, so it passes the handler below with its own message.
        if (tableDef.hashKey.empty()) {
            throw Error(ErrorKind::Decode, "", "the table has no hash key");
        }
        return tableDef;
    } catch (const nlohmann::json::exception&) {
        throw Error(ErrorKind::Decode, "", "malformed DescribeTable answer");
    }
}

// Writes in batches of 25, the most that BatchWriteItem takes: 60 items go out as 25, 25 and 10.
// The batches are not one transaction, and items are checked as their batch is built, so when an
// item of the third batch is refused the first two are already stored.
void HttpDynamo::PutItems(const std::string& table, const std::vector<Item>& items) {
    constexpr std::size_t BATCH = 25;
    for (std::size_t start = 0; start < items.size(); start += BATCH) {
        std::string requests;
        for (std::size_t i = start; i < std::min(items.size(), start + BATCH); ++i) {
            if (!requests.empty()) {
                requests += ',';
            }
            ValidateItem(items[i]);
            requests += "{\"PutRequest\":{\"Item\":";
            AppendItemJson(requests, items[i]);
            requests += "}}";
        }
        // DynamoDB can answer 200 and still hand back some of the writes, so a batch is repeated
        // with just those until none are left. Call does not see this as a failure, hence the
        // separate count of rounds.
        for (int round = 1;; ++round) {
            std::string body = "{\"RequestItems\":{";
            AppendJsonString(body, table);
            body += ":[" + requests + "]}}";
            const std::string answer = Call("BatchWriteItem", body);
            std::string unprocessed;
            try {
                const auto json = ParseAnswer(answer, "BatchWriteItem");
                auto u = json.find("UnprocessedItems");
                if (u != json.end() && u->is_object()) {
                    auto t = u->find(table);
                    if (t != u->end() && t->is_array() && !t->empty()) {
                        // The returned entries already have the form of a request. Without the
                        // array's outer brackets they can take the place of requests in the next
                        // round's body.
                        unprocessed = t->dump().substr(1);
                        unprocessed.pop_back();
                    }
                }
            } catch (const nlohmann::json::exception&) {
                throw Error(ErrorKind::Decode, "", "malformed BatchWriteItem answer");
            }
            if (unprocessed.empty()) {
                break;
            }
            // With maxAttempts at 3, the sixth round that still leaves items over throws. The
            // error is marked retryable, as the items themselves were not refused.
            if (round >= config_.maxAttempts * 2) {
                throw Error(ErrorKind::Service, "ProvisionedThroughputExceededException",
                            "items were left unprocessed after repeated attempts", 400, true);
            }
            sleeper_(Backoff(round));
            requests = std::move(unprocessed);
        }
    }
}

void HttpDynamo::DeleteTable(const std::string& table) {
    std::string body = "{\"TableName\":";
    AppendJsonString(body, table);
    body += '}';
    Call("DeleteTable", body);
}

// Collects the names of all pages. Each request but the first starts after the last name of the
// page before, and an answer without LastEvaluatedTableName ends the loop.
std::vector<std::string> HttpDynamo::ListTables() {
    std::vector<std::string> names;
    std::string start;
    // Lives outside the loop because it is told the size and the next start of every page that has
    // a successor.
    ScanGuard guard("ListTables");
    for (;;) {
        std::string body = "{";
        if (!start.empty()) {
            body += "\"ExclusiveStartTableName\":";
            AppendJsonString(body, start);
        }
        body += '}';
        const std::string answer = Call("ListTables", body);
        // Declared outside the try block because the paging field is read from it afterwards.
        nlohmann::json json;
        try {
            json = ParseAnswer(answer, "ListTables");
            for (const auto& n : json.at("TableNames")) {
                names.push_back(n.get<std::string>());
            }
        } catch (const nlohmann::json::exception&) {
            throw Error(ErrorKind::Decode, "", "malformed ListTables answer");
        }
        auto last = json.find("LastEvaluatedTableName");
        if (last == json.end() || !last->is_string()) {
            return names;
        }
        start = last->get<std::string>();
        guard.Page(answer.size(), start);
    }
}

// Asks at least once, even with a limit of zero, since the time is checked after the answer. A
// single Call may retry for as long as its own deadline allows, so the wait can run past the
// limit. Errors from Call, such as one for an unknown table, end it at once.
void HttpDynamo::WaitForTable(const std::string& table, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string body = "{\"TableName\":";
    AppendJsonString(body, table);
    body += '}';
    for (;;) {
        std::string status;
        try {
            status = ParseAnswer(Call("DescribeTable", body), "DescribeTable")
                         .at("Table")
                         .value("TableStatus", std::string());
        } catch (const nlohmann::json::exception&) {
            throw Error(ErrorKind::Decode, "", "malformed DescribeTable answer");
        }
        if (status == "ACTIVE") {
            return;
        }
        if (std::chrono::steady_clock::now() > until) {
            throw Error(ErrorKind::Transport, "Timeout",
                        "table " + table + " did not become active");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace dynamo
