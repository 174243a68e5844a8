// Text layout and rich-text tags, pictures from files and bytes, and what happens when
// a font or a picture cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Label.h"

namespace {

using engine::Color;
using engine::LogCapture;
using engine::LogLevel;
using engine::render::FontLibrary;
using engine::render::Image;
using engine::render::TextRun;

// The process id in the name keeps test processes running at the same time apart. Within one
// process each call gives the same directory, as create_directories accepts one that exists, so
// tests sharing it need distinct file names, and absent.png must not be written there.
std::filesystem::path TempDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("nuv_presentation_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(RichText, TagsSplitTextIntoStyledRuns) {
    struct Case {
        std::string text;
        // The int is a bit mask, so styles add up: bold and sized is 1 | 4 = 5, and 0 means the
        // run looks like the base.
        std::vector<std::pair<std::string, int>> runs;  // text, 1 bold / 2 coloured / 4 sized
    };
    const Case cases[] = {
        {"plain", {{"plain", 0}}},
        {"a <b>bold</b> b", {{"a ", 0}, {"bold", 1}, {" b", 0}}},
        {"<color=#1FA463>ok</color>!", {{"ok", 2}, {"!", 0}}},
        {"<size=40><b>big</b></size>", {{"big", 1 | 4}}},
        // Unknown, broken and unbalanced tags stay as text.
        {"<i>x</i>", {{"<i>x</i>", 0}}},
        {"<color=red>x", {{"<color=red>x", 0}}},
        {"a </b> b", {{"a </b> b", 0}}},
        {"5 < 6 > 4", {{"5 < 6 > 4", 0}}},
    };
    // The flags are read as differences from this base. A case that expects a colour or size flag
    // must therefore use a colour other than white or a size other than 30, or the change would go
    // unseen.
    const TextRun base{"", false, 30, Color::White()};
    for (const auto& c : cases) {
        bool colored = false;
        const auto runs = engine::ui::ParseRichText(c.text, base, &colored);
        // This has to stop the test on a mismatch, because the loop below indexes c.runs by the
        // size of runs.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
            EXPECT_EQ(runs[i].bold, (c.runs[i].second & 1) != 0) << c.text;
            EXPECT_EQ(runs[i].color != Color::White(), (c.runs[i].second & 2) != 0) << c.text;
            EXPECT_EQ(runs[i].size != 30, (c.runs[i].second & 4) != 0) << c.text;
        }
    }
    // The table only shows that the colour changed; this checks that the hex digits arrive as the
    // right colour. It also leaves out the optional third argument.
    const auto colored = engine::ui::ParseRichText("<color=#1FA463>ok</color>", base);
    EXPECT_EQ(colored[0].color, Color::FromHex(0x1FA463));
}

TEST(Fonts, WrapsAtTheWidthAndCoversPortuguese) {
    auto fonts = FontLibrary::Bundled();
    ASSERT_TRUE(fonts->ok(false));
    ASSERT_TRUE(fonts->ok(true));
    const std::vector<TextRun> runs{
        {"Você acertou a questão — ação rápida, coração!", false, 30, Color::White()}};
    const auto one = fonts->Measure(runs, {});
    EXPECT_EQ(one.lines, 1);
    // The same text that fits one line without a width must break into three or more at 300, and
    // the measured width must stay within that limit.
    const auto wrapped = fonts->Measure(runs, {300, engine::render::TextAlign::Left, 1});
    EXPECT_GE(wrapped.lines, 3);
    EXPECT_LE(wrapped.width, 300);
    // A forced break and an empty last line both count.
    const auto breaks = fonts->Measure({{"a\nb\n", false, 30, Color::White()}}, {});
    EXPECT_EQ(breaks.lines, 3);
    // Bold is wider than regular.
    const auto bold = fonts->Measure({{"Jogar agora", true, 30, Color::White()}}, {});
    const auto regular = fonts->Measure({{"Jogar agora", false, 30, Color::White()}}, {});
    EXPECT_GT(bold.width, regular.width);
    // Drawn text has ink of the run's colour, right-aligned lines end at the right edge.
    const Image img = fonts->Render({{"Olá", false, 40, Color::FromHex(0xE0453A)}},
                                    {200, engine::render::TextAlign::Right, 1});
    // The image is as wide as the layout width, not as the ink. The loop relies on this when it
    // splits the image into halves at x = 100: the short word must lie wholly in the right one.
    ASSERT_EQ(img.width, 200);
    bool inkLeft = false, inkRight = false;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Only nearly opaque pixels count as ink, which leaves out the soft glyph edges. The
            // red channel may then differ by 0.02, about 5 steps of 255.
            if (img.ColorAt(x, y).a > 0.9f) {
                (x < 100 ? inkLeft : inkRight) = true;
                EXPECT_LT(std::abs(img.ColorAt(x, y).r - Color::FromHex(0xE0453A).r), 0.02f);
            }
        }
    }
    EXPECT_FALSE(inkLeft);
    EXPECT_TRUE(inkRight);
}

TEST(Fonts, MissingFontLogsOnceAndDrawsBoxes) {
    // The capture is set up before the library so that an error logged while constructing it would
    // be counted too.
    LogCapture log;
    FontLibrary fonts("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
    const std::vector<TextRun> runs{{"abc", false, 30, Color::White()}};
    const Image first = fonts.Render(runs, {});
    fonts.Render(runs, {});
    // A different size and a measure instead of a render: neither may report the missing file
    // again.
    fonts.Measure({{"abc", false, 40, Color::White()}}, {});
    // The bold file is missing as well, but no bold text was asked for, so a count of one also
    // shows that it added no line of its own.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/Regular.ttf"));
    ASSERT_FALSE(first.Empty());
    int ink = 0;
    for (auto p : first.pixels) {
        // The top byte of a packed pixel is its alpha, so every pixel that is not fully
        // transparent counts.
        ink += (p >> 24) > 0;
    }
    EXPECT_GT(ink, 20);  // the stand-in boxes are visible
}

TEST(Fonts, CorruptFontFileIsReportedNotFatal) {
    const auto path = TempDir() / "broken.ttf";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the library opens it.
    std::ofstream(path) << "not a font";
    LogCapture log;
    FontLibrary fonts(path.string(), path.string());
    const Image img = fonts.Render({{"x", true, 30, Color::White()}}, {});
    EXPECT_FALSE(img.Empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(Pictures, MissingOrCorruptFilesGiveAPlaceholderAndOneLine) {
    const auto dir = TempDir();
    // These bytes begin like a real PNG signature, 0x89 then "PNG", but go wrong straight after,
    // so the file gets past a look at its first four bytes and must still be rejected.
    std::ofstream(dir / "corrupt.png") << "\x89PNG garbage";
    for (const std::string name : {"absent.png", "corrupt.png"}) {
        // A fresh capture for each name keeps the count at one per file instead of adding up over
        // the loop.
        LogCapture log;
        auto p = engine::render::Picture::Load((dir / name).string());
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->placeholder());
        EXPECT_GT(p->width(), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << name;
        EXPECT_TRUE(log.ContainsAnywhere(name));
    }
}

TEST(Pictures, PngRoundTripThroughFileAndBytes) {
    Image img(4, 3, engine::render::PackRgba(Color::FromHex(0x2F6FEB)));
    // One half-transparent pixel off the centre, in the last row, makes the comparison notice lost
    // alpha or a flipped image, which a plain fill would hide.
    img.Set(1, 2, engine::render::PackRgba(Color::FromHex(0xF5A524, 0.5f)));
    const auto path = (TempDir() / "round.png").string();
    ASSERT_TRUE(engine::render::SavePng(img, path));
    auto loaded = engine::render::Picture::Load(path);
    ASSERT_FALSE(loaded->placeholder());
    EXPECT_EQ(loaded->image().pixels, img.pixels);

    std::ifstream in(path, std::ios::binary);
    // The empty braces become a default iterator, which stands for the end of the stream, so the
    // whole file is read. Binary mode keeps its bytes from being translated.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto decoded = engine::render::Picture::Decode(bytes, "round");
    EXPECT_EQ(decoded->image().pixels, img.pixels);
    EXPECT_FLOAT_EQ(decoded->aspect(), 4.0f / 3.0f);

    LogCapture log;
    EXPECT_TRUE(engine::render::Picture::Decode({1, 2, 3}, "junk")->placeholder());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "junk"));
}

// A picture that lets go of its pixels after the upload keeps drawing from its
// texture on that renderer, gives another renderer nothing, and new pixels revive it.
TEST(Pictures, ReleasedPixelsLiveOnInTheTexture) {
    engine::render::Picture picture(Image(8, 4, engine::render::PackRgba(Color::White())));
    // Asking for the release drops nothing yet; the pixels go when GetTexture uploads them below.
    // The size outlives them, and the second call on the same renderer must return the same
    // texture.
    picture.ReleasePixelsAfterUpload();
    auto renderer = engine::render::CreateHeadlessRenderer(16, 16);
    auto* texture = picture.GetTexture(*renderer);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(picture.image().pixels.empty());
    EXPECT_EQ(picture.width(), 8);
    EXPECT_EQ(picture.GetTexture(*renderer), texture);
    auto other = engine::render::CreateHeadlessRenderer(16, 16);
    // With the pixels gone there is nothing to upload to a second renderer, so null is the
    // expected answer here, not a failure.
    EXPECT_EQ(picture.GetTexture(*other), nullptr);
    picture.SetImage(Image(2, 2, engine::render::PackRgba(Color::White())));
    EXPECT_NE(picture.GetTexture(*other), nullptr);
}

// A large picture read only when drawn: its size is known at once, its pixels go
// straight into the texture and draw exactly as the same file read whole; a file
// that is no PNG falls back to the whole read (a placeholder when it is broken).
TEST(Pictures, DecodedStraightIntoTheTextureOnTheFirstDraw) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("nuv-when-drawn-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    Image img(5, 3, engine::render::PackRgba(Color::White()));
    // Opposite corners differ and the middle is fully transparent, so a mirrored decode or a
    // different treatment of alpha would change the drawn result.
    img.Set(0, 0, engine::render::PackRgba(Color{1, 0, 0, 1}));
    img.Set(4, 2, engine::render::PackRgba(Color{0, 0.5f, 1, 0.5f}));
    img.Set(2, 1, engine::render::PackRgba(Color{0, 0, 0, 0}));
    const std::string file = (folder / "picture.png").string();
    ASSERT_TRUE(engine::render::SavePng(img, file));

    auto lazy = engine::render::Picture::LoadWhenDrawn(file);
    EXPECT_EQ(lazy->width(), 5);
    EXPECT_EQ(lazy->height(), 3);
    EXPECT_TRUE(lazy->image().pixels.empty()) << "nothing decoded before the draw";
    auto whole = engine::render::Picture::Load(file);
    // Each picture gets its own renderer and the same steps, so only the way it was read can
    // differ. The coloured clear makes blending of the transparent pixels visible. The checks
    // inside are EXPECT because ASSERT returns without a value, which a lambda returning pixels
    // cannot do; hence the test for null before drawing.
    const auto drawn = [](engine::render::Picture& picture) {
        auto renderer = engine::render::CreateHeadlessRenderer(8, 8);
        renderer->Clear(Color{0.2f, 0.3f, 0.4f, 1});
        auto* texture = picture.GetTexture(*renderer);
        EXPECT_NE(texture, nullptr);
        if (texture) {
            renderer->DrawTexture(*texture, {0, 0, 5, 3}, {1, 2, 5, 3}, Color::White());
        }
        Image out;
        EXPECT_TRUE(renderer->ReadPixels(out));
        return out.pixels;
    };
    EXPECT_EQ(drawn(*lazy), drawn(*whole));
    EXPECT_FALSE(lazy->placeholder());

    LogCapture log;
    std::ofstream(folder / "broken.png") << "not a picture";
    // The broken file is already known as a placeholder on loading, before any draw.
    EXPECT_TRUE(
        engine::render::Picture::LoadWhenDrawn((folder / "broken.png").string())->placeholder());
    std::filesystem::remove_all(folder);
}

// Pictures not drawn for a while let their textures go: a file picture is read
// again at its next draw, a picture its owner makes (a label's text) says it is not
// drawable so the owner makes it again; a picture drawn every frame keeps its texture.
TEST(Pictures, TexturesUnusedForAWhileGoAndComeBackWhenDrawn) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("nuv-unused-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "p.png").string();
    ASSERT_TRUE(
        engine::render::SavePng(Image(6, 4, engine::render::PackRgba(Color::White())), file));
    auto renderer = engine::render::CreateHeadlessRenderer(8, 8);
    auto hidden = engine::render::Picture::LoadWhenDrawn(file);
    auto shown = engine::render::Picture::LoadWhenDrawn(file);
    engine::render::Picture text(Image(4, 2, engine::render::PackRgba(Color::White())));
    // Once its texture goes, this picture has neither pixels nor a file to rebuild from, unlike
    // the two loaded above.
    text.ReleasePixelsAfterUpload();
    text.LetGoWhenUnused();
    ASSERT_NE(hidden->GetTexture(*renderer), nullptr);
    ASSERT_NE(text.GetTexture(*renderer), nullptr);
    // Only the shown picture is asked for its texture in each frame; the other two go unused while
    // Present moves the frames on.
    const auto frames = [&](std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) {
            EXPECT_NE(shown->GetTexture(*renderer), nullptr);
            renderer->Present();
        }
    };
    frames(engine::render::Picture::UNUSED_FRAMES / 2);
    EXPECT_TRUE(hidden->hasTexture()) << "not gone after a short while";
    EXPECT_TRUE(text.DrawableBy(*renderer));
    // Were UNUSED_FRAMES 100, the first call would run 50 frames, inside the limit, and this one
    // 200 more, well past it.
    frames(2 * engine::render::Picture::UNUSED_FRAMES);
    EXPECT_FALSE(hidden->hasTexture());
    EXPECT_FALSE(text.hasTexture());
    EXPECT_TRUE(shown->hasTexture()) << "drawn every frame";
    EXPECT_EQ(hidden->width(), 6) << "the size stays known";
    ASSERT_NE(hidden->GetTexture(*renderer), nullptr) << "read from its file again";
    EXPECT_FALSE(hidden->placeholder());
    EXPECT_FALSE(text.DrawableBy(*renderer)) << "its owner must make it again";
    text.SetImage(Image(4, 2, engine::render::PackRgba(Color::White())));
    // New pixels are enough to make it drawable, before GetTexture has made the new texture.
    EXPECT_TRUE(text.DrawableBy(*renderer));
    EXPECT_NE(text.GetTexture(*renderer), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(Pictures, ShapesAreSmoothAtTheirEdges) {
    const Image ring = engine::render::RingMask(64, 8);
    // For a ring 64 across with a band 8 thick, the centre is in the hole, while row 3 lies about
    // 29 from the centre, between the radii 24 and 32.
    EXPECT_EQ(ring.ColorAt(32, 32).a, 0.0f);  // hole
    EXPECT_GT(ring.ColorAt(32, 3).a, 0.9f);   // band
    const Image rr = engine::render::RoundedRectMask(12);
    EXPECT_EQ(rr.ColorAt(0, 0).a, 0.0f);  // outside the corner arc
    // With a radius of 12 the arc's centre is at (12, 12): pixel (0, 0) is about 16 away and so
    // outside, while (13, 13) is well inside.
    EXPECT_GT(rr.ColorAt(13, 13).a, 0.99f);
    bool partial = false;
    // Row 1 crosses the corner arc at a slant, so some of its pixels must be partly covered.
    for (int x = 0; x < rr.width; ++x) {
        const float a = rr.ColorAt(x, 1).a;
        partial = partial || (a > 0.05f && a < 0.95f);
    }
    EXPECT_TRUE(partial);  // anti-aliased, not stair-stepped
}

}  // namespace
