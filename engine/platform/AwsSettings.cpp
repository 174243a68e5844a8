/*
 * Works out the region, keys, endpoint, certificate bundle and retry settings for AWS calls from
 * the environment, the program's settings and two INI files. ResolveAws is the main path: it
 * parses both files with ReadAwsIniFile, finds the profile's section in each, then settles one
 * value after another, each with its own order of sources. Empty text means "not given", so a
 * variable set to nothing falls through to the next source. Bad input ends in a SettingsError
 * thrown by Fail, while an INI file that cannot be opened just counts as having no sections.
 */
#include "engine/platform/AwsSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Stripping \r as well lets files with Windows line ends parse. For "  ab " first is 2 and the
// last kept index is 3, so the length is 3 - 2 + 1 = 2.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Get(const Settings::Environment& env, const std::string& name) {
    auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
}

// A path from the variable is used as it stands; only the fallback needs HOME. With neither, the
// empty result makes ReadAwsIniFile report no file.
std::string HomeFile(const Settings::Environment& env, const std::string& variable,
                     const std::string& name) {
    if (std::string path = Get(env, variable); !path.empty()) {
        return path;
    }
    const std::string home = Get(env, "HOME");
    return home.empty() ? std::string() : home + "/.aws/" + name;
}

// The profile's section: "name" in the credentials file; "profile name" (or
// "default") in the config file.
const std::map<std::string, std::string>* Section(const AwsIniFile& file, const std::string& name) {
    // The bare name is tried first, so [dev] wins over [profile dev] when one file has both. The
    // result points into file.sections, so the AwsIniFile must outlive it.
    for (const std::string& key : {name, "profile " + name}) {
        if (auto it = file.sections.find(key); it != file.sections.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

// A null section, which Section returns for an absent profile, reads as empty, so callers need no
// check of their own.
std::string Value(const std::map<std::string, std::string>* section, const std::string& key) {
    if (!section) {
        return {};
    }
    auto it = section->find(key);
    return it == section->end() ? std::string() : it->second;
}

[[noreturn]] void Fail(const std::string& message) {
    throw SettingsError(message);
}

}  // namespace

AwsIniFile ReadAwsIniFile(const std::string& path) {
    AwsIniFile file;
    file.path = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return file;
    }
    file.found = true;
    std::string line;
    std::string section;
    bool inSection = false;
    bool nested = false;  // inside "key =" with indented values below it
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A UTF-8 byte order mark is not white space to Trim; left in place it would hide the [ of
        // a first-line section and make that line an error.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3);
        }
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#' || text[0] == ';') {
            continue;
        }
        // Tested on line because Trim has already removed the indentation from text. An indented
        // line outside a nested block is parsed like any other.
        const bool indented = line[0] == ' ' || line[0] == '\t';
        if (indented && nested) {
            continue;  // a nested value (s3 = / max_concurrent_requests = 10): not ours
        }
        if (text.front() == '[') {
            if (text.back() != ']') {
                Fail(path + ":" + std::to_string(number) + ": a section name needs its closing ]");
            }
            section = Trim(text.substr(1, text.size() - 2));
            // "profile  name" with any spacing is the same profile.
            if (section.rfind("profile", 0) == 0 && section.size() > 7 &&
                std::isspace(static_cast<unsigned char>(section[7]))) {
                section = "profile " + Trim(section.substr(7));
            }
            // Creates the entry even if no keys follow, so an empty profile still counts as
            // existing. A repeated header adds to the same map.
            file.sections[section];
            inSection = true;
            nested = false;
            continue;
        }
        // Only the first = splits the line, so a value may contain more of them: "a=b=c" gives key
        // "a" and value "b=c".
        const auto eq = text.find('=');
        if (eq == std::string::npos || eq == 0) {
            Fail(path + ":" + std::to_string(number) + ": expected [section] or key = value");
        }
        if (!inSection) {
            Fail(path + ":" + std::to_string(number) + ": a key before any [section]");
        }
        std::string value = Trim(text.substr(eq + 1));
        // Inline comments follow white space, as the AWS tools read them.
        for (const char* mark : {" #", "\t#", " ;", "\t;"}) {
            if (auto at = value.find(mark); at != std::string::npos) {
                value = Trim(value.substr(0, at));
            }
        }
        // An empty value opens a nested block, which lasts until a key with a value or a new
        // section; blank lines and comments do not end it.
        nested = value.empty();
        // Keys are stored in lower case, so lookups must use lower case too, while section names
        // keep their case. When a key repeats within a section, the last value stands.
        file.sections[section][Lower(Trim(text.substr(0, eq)))] = value;
    }
    return file;
}

std::string ResolveAwsEndpoint(const Settings::Environment& env, const AwsOwnSettings& own) {
    if (!own.endpoint.empty()) {
        return own.endpoint;
    }
    if (std::string e = Get(env, "AWS_ENDPOINT_URL_DYNAMODB"); !e.empty()) {
        return e;
    }
    return Get(env, "AWS_ENDPOINT_URL");
}

AwsResolved ResolveAws(const Settings::Environment& env, const AwsOwnSettings& own,
                       bool credentialsRequired) {
    AwsResolved out;
    const std::string profileVariable = Get(env, "AWS_PROFILE");
    const std::string profile = profileVariable.empty() ? "default" : profileVariable;
    const AwsIniFile credentials =
        ReadAwsIniFile(HomeFile(env, "AWS_SHARED_CREDENTIALS_FILE", "credentials"));
    const AwsIniFile config = ReadAwsIniFile(HomeFile(env, "AWS_CONFIG_FILE", "config"));
    const auto* credentialsSection = Section(credentials, profile);
    const auto* configSection = Section(config, profile);
    // Only a profile that was asked for by name must exist. Without AWS_PROFILE, a missing
    // "default" is accepted and its values read as empty.
    if (!profileVariable.empty() && !credentialsSection && !configSection) {
        Fail("AWS_PROFILE names the profile \"" + profile + "\", which is in neither " +
             (credentials.path.empty() ? "the credentials file" : credentials.path) + " nor " +
             (config.path.empty() ? "the config file" : config.path));
    }
    // A profile's value: the credentials file first, then the config file.
    auto fromProfile = [&](const std::string& key) -> std::pair<std::string, std::string> {
        // The second half of the pair is the file that supplied the value, used in messages. An
        // empty value in the credentials file lets the config file answer.
        if (std::string v = Value(credentialsSection, key); !v.empty()) {
            return {v, credentials.path};
        }
        if (std::string v = Value(configSection, key); !v.empty()) {
            return {v, config.path};
        }
        return {};
    };

    // Keys: the environment, the own settings, then the profile.
    const std::string envKey = Get(env, "AWS_ACCESS_KEY_ID");
    const std::string envSecret = Get(env, "AWS_SECRET_ACCESS_KEY");
    // One half in the environment commits to this source: a missing partner is an error rather
    // than being filled from the settings or the profile, which would pair a key id with another
    // identity's secret. The session token is read from the same source for the same reason.
    if (!envKey.empty() || !envSecret.empty()) {
        if (envKey.empty() || envSecret.empty()) {
            Fail(envKey.empty() ? "AWS_SECRET_ACCESS_KEY is set without AWS_ACCESS_KEY_ID"
                                : "AWS_ACCESS_KEY_ID is set without AWS_SECRET_ACCESS_KEY");
        }
        out.accessKeyId = envKey;
        out.secretAccessKey = envSecret;
        out.sessionToken = Get(env, "AWS_SESSION_TOKEN");
        out.credentialsSource = "the environment";
    } else if (!own.accessKeyId.empty() || !own.secretAccessKey.empty()) {
        if (own.accessKeyId.empty() || own.secretAccessKey.empty()) {
            Fail(own.accessKeyId.empty()
                     ? "the setting secretAccessKey is set without accessKeyId"
                     : "the setting accessKeyId is set without secretAccessKey");
        }
        out.accessKeyId = own.accessKeyId;
        out.secretAccessKey = own.secretAccessKey;
        out.sessionToken = own.sessionToken;
        out.credentialsSource = "the settings";
    } else {
        const auto [key, keyFile] = fromProfile("aws_access_key_id");
        const auto [secret, secretFile] = fromProfile("aws_secret_access_key");
        // Half a pair is an error here even when credentials are not required. With neither half
        // and no requirement, the key fields simply stay empty.
        if (!key.empty() || !secret.empty()) {
            if (key.empty() || secret.empty()) {
                Fail("profile \"" + profile + "\" in " + (key.empty() ? secretFile : keyFile) +
                     (key.empty() ? " has aws_secret_access_key without aws_access_key_id"
                                  : " has aws_access_key_id without aws_secret_access_key"));
            }
            out.accessKeyId = key;
            out.secretAccessKey = secret;
            out.sessionToken = fromProfile("aws_session_token").first;
            out.credentialsSource = "profile " + profile + " (" + keyFile + ")";
        } else if (credentialsRequired) {
            // Looked up only once no keys were found, to explain why a profile that works
            // elsewhere gives none here. The first match decides the message, so a profile with
            // both role_arn and credential_source is reported as an assumed role.
            static const std::pair<const char*, const char*> UNSUPPORTED[] = {
                {"sso_start_url", "single sign-on"},
                {"sso_session", "single sign-on"},
                {"credential_process", "a credential process"},
                {"role_arn", "an assumed role"},
                {"credential_source", "instance or container metadata"},
                {"web_identity_token_file", "a web identity token"},
            };
            for (const auto& [key2, what] : UNSUPPORTED) {
                if (auto [v, where] = fromProfile(key2); !v.empty()) {
                    Fail("profile \"" + profile + "\" in " + where + " gets its keys from " + what +
                         " (" + key2 +
                         "), which is not supported: give aws_access_key_id and "
                         "aws_secret_access_key, or set AWS_ACCESS_KEY_ID and "
                         "AWS_SECRET_ACCESS_KEY");
                }
            }
            Fail(
                "no AWS keys: set AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY, or give "
                "profile \"" +
                profile + "\" aws_access_key_id and aws_secret_access_key in " +
                (credentials.path.empty() ? "~/.aws/credentials" : credentials.path));
        }
    }

    // Region: the own setting, AWS_REGION, AWS_DEFAULT_REGION, the profile.
    for (const std::string& candidate :
         {own.region, Get(env, "AWS_REGION"), Get(env, "AWS_DEFAULT_REGION"),
          Value(configSection, "region"), Value(credentialsSection, "region")}) {
        // The config file comes before the credentials file here, the reverse of fromProfile, so a
        // region in both is taken from config.
        if (!candidate.empty()) {
            out.region = candidate;
            break;
        }
    }
    if (out.region.empty()) {
        out.region = "us-east-1";
    }

    out.endpoint = ResolveAwsEndpoint(env, own);
    std::string caSource = "the setting caFile";
    out.caBundle = own.caFile;
    if (out.caBundle.empty()) {
        auto [v, where] = fromProfile("ca_bundle");
        // An empty caFile falls back to AWS_CA_BUNDLE, then the profile's ca_bundle. caSource
        // follows the same choice so that an error names the place to correct.
        caSource = Get(env, "AWS_CA_BUNDLE").empty() ? where + " (ca_bundle)" : "AWS_CA_BUNDLE";
        out.caBundle = Get(env, "AWS_CA_BUNDLE").empty() ? v : Get(env, "AWS_CA_BUNDLE");
    }
    if (!out.caBundle.empty()) {
        // Reading the bundle now reports a wrong path or file type while its source is still
        // known, instead of at the first connection.
        std::ifstream pem(out.caBundle, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(pem)), std::istreambuf_iterator<char>());
        if (!pem.is_open() && text.empty()) {
            Fail(caSource + ": the certificate file " + out.caBundle + " cannot be read");
        }
        if (text.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
            Fail(caSource + ": " + out.caBundle + " is not a PEM file of certificates");
        }
    }

    auto source = [&](const std::string& variable, const std::string& key) {
        // Pairs the value with a label for error messages: the variable's name, or the file with
        // the key in brackets. When neither source has a value the text is empty, and the callers
        // then ignore the label.
        if (std::string v = Get(env, variable); !v.empty()) {
            return std::pair<std::string, std::string>{v, variable};
        }
        auto [v, where] = fromProfile(key);
        return std::pair<std::string, std::string>{v, where + " (" + key + ")"};
    };
    if (auto [text, where] = source("AWS_MAX_ATTEMPTS", "max_attempts"); !text.empty()) {
        int attempts = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), attempts);
        // from_chars stops at the first character that is not part of the number, so the end check
        // rejects "3.5" and "5x"; ec catches text with no number and values too large for int.
        // maxAttempts stays unset when no source gives one.
        if (ec != std::errc() || end != text.data() + text.size() || attempts < 1 ||
            attempts > 20) {
            Fail(where + ": expected a whole number of attempts from 1 to 20, found \"" + text +
                 "\"");
        }
        out.maxAttempts = attempts;
    }
    if (auto [text, where] = source("AWS_RETRY_MODE", "retry_mode"); !text.empty()) {
        const std::string mode = Lower(text);
        // The comparison ignores case, so "Standard" passes. Any other mode, such as "adaptive",
        // is refused rather than silently replaced.
        if (mode != "standard" && mode != "legacy") {
            Fail(where + ": expected standard or legacy (legacy retries as standard), found \"" +
                 text + "\"");
        }
        out.retryMode = "standard";
    }
    return out;
}

}  // namespace engine
