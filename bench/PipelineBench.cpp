// GetQuestionSequenceNew over 10,000 questions (one quiz of 4 easy, 4 medium and
// 4 hard, with an area and a campaign), and the cache file of 10,000 questions
// encoded, written to disk and read back. Targets: under 1 ms a quiz, under 20 ms
// for each direction of the file.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Preferences.h"
#include "quiz/QuestionCacheFile.h"
#include "quiz/QuestionsSorter.h"

namespace {

using namespace AwsApi::Questions;

// Builds the same pool at each call, with nothing random. The kind changes with every question,
// the difficulty every 5 and the level every 15, so 60 questions in a row hold each combination of
// the three once. For i = 37: an image question (37 % 5 = 2), Medium (7 % 3 = 1), level 3 (1 + 2 %
// 4), area AREA_ESTOQUE (5 % 4 = 1).
QuestionSequence Pool(int n) {
    static const char* difficulties[] = {"Easy", "Medium", "Hard"};
    static const char* areas[] = {"AREA_CAIXA", "AREA_ESTOQUE", "AREA_VENDAS", ""};
    QuestionSequence pool;
    pool.reserve(n);
    for (int i = 0; i < n; ++i) {
        QuestionPtr q;
        switch (i % 5) {
            case 0: {
                auto o = std::make_shared<ObjectiveQuestion>();
                o->Question =
                    "Um cliente entra na loja e olha ao redor, procurando alguém. O que você faz?";
                o->Answers = std::vector<std::string>{"Cumprimenta com um sorriso", "Espera",
                                                      "Termina a reposição", "Aponta de longe"};
                o->CorrectAnswer = 1;
                q = o;
                break;
            }
            case 1: {
                auto b = std::make_shared<BooleanQuestion>();
                b->Question = "Idosos têm direito a atendimento prioritário.";
                b->Explanation = "A lei garante prioridade.";
                q = b;
                break;
            }
            case 2: {
                auto im = std::make_shared<ImageQuestion>();
                im->Question = "Qual é a melhor atitude?";
                im->ImageUri = "q_cliente_procura.png";
                im->Answers = std::vector<std::string>{"a", "b", "c", "d"};
                q = im;
                break;
            }
            case 3: {
                auto c = std::make_shared<CardsQuestion>();
                c->Question = "Selecione os EPIs.";
                c->Cards = std::vector<Card>{{"card_luvas.png", true},
                                             {"card_oculos.png", true},
                                             {"card_celular.png", false}};
                q = c;
                break;
            }
            default: {
                auto k = std::make_shared<ConceptQuestion>();
                k->Concepts = std::vector<AwsApi::Questions::ConceptMap>{
                    {{"Concept", "Ao receber"}, {"Option1", "Sorrir"}, {"Option2", "Olhar"}},
                    {{"Concept", "Ao despedir"},
                     {"Option1", "Agradecer"},
                     {"Option2", "Convidar"}}};
                q = k;
            }
        }
        // The fields common to all kinds are set here through the base pointer, after the switch
        // has made the concrete question.
        q->Id = "q-" + std::to_string(i);
        q->Difficulty = difficulties[(i / 5) % 3];
        q->Category = "Discernimento";
        q->Level = 1 + (i / 15) % 4;
        q->Theme = "dc373310-5dac-53f8-89c2-acd236d31d66";
        q->ThemeName = "Atendimento ao cliente";
        // Runs of seven do not line up with the blocks of 5 and 15, so the areas mix with the
        // kinds and difficulties. The fourth area is empty, which leaves a quarter of a large pool
        // without one.
        q->Area = areas[(i / 7) % 4];
        q->AreaName = "Frente de Caixa";
        // That is 200 of 10,000. A multiple of 50 is also a multiple of 5, so the campaign
        // questions are all objective ones, but they still pass through the three difficulties.
        if (i % 50 == 0)
            q->Campaign = "CAMP_NATAL";
        pool.push_back(q);
    }
    return pool;
}

void BM_GetQuestionSequenceNew(benchmark::State& state) {
    engine::World world;
    engine::World::SetCurrent(&world);
    auto& object = world.CreateObject("Sorter");
    // The object is never activated: the benchmark calls the sorter's methods directly and runs no
    // frames.
    object.SetActive(false);
    auto& sorter = object.AddComponent<Quiz::QuestionsSorter>();
    sorter.allQuestions = Pool(static_cast<int>(state.range(0)));
    // Done once before the loop, so the time per quiz does not include it.
    sorter.SortLoadedQuestions();
    for (auto _ : state) {
        // A new list for each quiz, so extras from one pass do not reach the next.
        QuestionSequence extras;
        auto quiz = sorter.GetQuestionSequenceNew(4, 4, 4, 1, extras, std::string("AREA_CAIXA"),
                                                  std::string("CAMP_NATAL"));
        benchmark::DoNotOptimize(quiz.data());
    }
    engine::World::SetCurrent(nullptr);
}
BENCHMARK(BM_GetQuestionSequenceNew)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The write and read benchmarks share this path. Each writes the file itself and removes it at its
// end, so they do not depend on each other's order.
std::filesystem::path BenchFile() {
    return std::filesystem::temp_directory_path() /
           ("nuv-bench-questions-" + std::to_string(::getpid()) + ".bin");
}

void BM_WriteCacheFile(benchmark::State& state) {
    const auto pool = Pool(static_cast<int>(state.range(0)));
    const auto file = BenchFile();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Encoding is inside the loop, so the time covers both the encoding and the write to disk.
        const std::string encoded = ExtensionMethods::EncodeQuestionCache(pool);
        bytes = encoded.size();
        // The call returns an error text, and an empty one means that the file was written.
        if (!engine::WriteFileAtomically(file, encoded).empty()) {
            state.SkipWithError("cannot write the file");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove(file);
}
BENCHMARK(BM_WriteCacheFile)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadCacheFile(benchmark::State& state) {
    const auto file = BenchFile();
    // The file is prepared once, before the timing starts, so the loop holds only reading and
    // decoding.
    engine::WriteFileAtomically(
        file, ExtensionMethods::EncodeQuestionCache(Pool(static_cast<int>(state.range(0)))));
    for (auto _ : state) {
        // Opened anew at each pass, and in binary mode so that no byte is translated.
        std::ifstream in(file, std::ios::binary);
        // The additional parentheses around the first argument are needed: without them the line
        // would declare a function called bytes.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        std::string error;
        auto questions = ExtensionMethods::DecodeQuestionCache(bytes, error);
        // A failed decode gives no questions and leaves its reason in error, which becomes the
        // benchmark's message.
        if (!questions) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(questions->data());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadCacheFile)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
