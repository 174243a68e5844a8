// The screen texts: both languages complete, the fallbacks, and bad files.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Log.h"
#include "ui/PlayScreenTexts.h"
#include "ui/Strings.h"

namespace {

// Reads the language file straight from the source tree and not through Strings, whose fallback
// would fill a missing key and hide the gap. Values are dropped, as only the sets of keys are
// compared.
std::set<std::string> Keys(const std::string& file) {
    std::ifstream in(std::string(NUV_SOURCE_DIR) + "/content/strings/" + file);
    const auto doc = nlohmann::json::parse(in);
    std::set<std::string> keys;
    for (const auto& [k, v] : doc.items()) {
        keys.insert(k);
    }
    return keys;
}

TEST(Strings, BothLanguagesHaveEveryText) {
    EXPECT_EQ(Keys("pt-BR.json"), Keys("en.json"));
    const auto en = UI::Strings::Load("en");
    EXPECT_EQ(en.language(), "en");
    EXPECT_EQ(en.Get("login.submit"), "Sign in");
    EXPECT_EQ(UI::Strings::Load("").Get("login.submit"), "Entrar");
}

TEST(Strings, PlayScreenTextsInBothLanguages) {
    struct Case {
        const char* language;
        const char* trueLabel;
        const char* falseLabel;
        const char* counter;
        const char* pictureMissing;
    };
    // The counter texts are expected with {n} and {total} still in them, so the placeholders must
    // reach the play screen unfilled and unchanged in each language.
    const Case cases[] = {
        {"pt-BR", "Verdadeiro", "Falso", "Pergunta {n} de {total}", "Imagem indisponível"},
        {"en", "True", "False", "Question {n} of {total}", "Picture unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const auto texts = UI::PlayScreenTexts(UI::Strings::Load(c.language));
        EXPECT_EQ(texts.trueLabel, c.trueLabel);
        EXPECT_EQ(texts.falseLabel, c.falseLabel);
        EXPECT_EQ(texts.counterFormat, c.counter);
        EXPECT_EQ(texts.pictureMissing, c.pictureMissing);
    }
}

TEST(Strings, FallbacksAndRefusals) {
    engine::LogCapture log;
    // The second argument holds the language's own texts and the third the defaults. "a" is in
    // both, so the language wins; "b" is only in the defaults.
    const auto s = UI::Strings::FromJson("en", R"({"a": "A"})", R"({"a": "á", "b": "bê"})");
    EXPECT_EQ(s.Get("a"), "A");
    EXPECT_EQ(s.Get("b"), "bê") << "the default fills what a language lacks";
    // A key found in neither comes back as its own name. It is asked for twice on purpose: the
    // warning count below must be 1 and not 2, and the lookup of "b" must add none.
    EXPECT_EQ(s.Get("c"), "c");
    EXPECT_EQ(s.Get("c"), "c");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "one warning per missing key";
    // A placeholder used twice is filled in both places, so "{n} de {n}" with n = 3 gives "3 de
    // 3".
    EXPECT_EQ(UI::Strings::FromJson("x", R"({"n": "{n} de {n}"})", "").Format("n", {{"n", "3"}}),
              "3 de 3");

    for (const std::string bad : {"../secrets", "xx", "pt/BR"}) {
        // Without clearing, the warning from the first bad name would satisfy the check for the
        // other two.
        log.Clear();
        const auto fallback = UI::Strings::Load(bad);
        // The result reports the language really loaded, not the one asked for.
        EXPECT_EQ(fallback.language(), "pt-BR") << bad;
        EXPECT_EQ(fallback.Get("login.submit"), "Entrar");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No screen texts for language"));
    }
    std::string error;
    UI::Strings::FromJson("x", R"({"a": 1})", "", &error);
    EXPECT_NE(error.find("\"a\" is not a text"), std::string::npos);
    // The same error string is passed again and compared whole, so the new message must replace
    // the earlier one and not be added to it.
    UI::Strings::FromJson("x", "[1, 2", "", &error);
    EXPECT_EQ(error, "not a JSON object");
}

}  // namespace
