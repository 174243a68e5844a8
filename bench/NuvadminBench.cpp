// nuvadmin on the embedded store: importing 100,000 question rows (JSON lines
// and CSV) and reporting over 1,000,000 answers. The peak-memory counters show
// the process's high-water mark after the run, which must not grow with the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "tools/nuvadmin/Import.h"
#include "tools/nuvadmin/Report.h"

namespace {

namespace fs = std::filesystem;

// The benchmark's files, removed when the program ends.
struct ScratchDir {
    // The process id in the name keeps two runs at the same time out of each other's directory.
    fs::path path = fs::temp_directory_path() / ("bench_nuvadmin_" + std::to_string(::getpid()));
    ScratchDir() { fs::create_directories(path); }
    ~ScratchDir() {
        // The overload with an error code reports a failed removal without throwing. An exception
        // leaving this destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// The directory is made at the first call and the same one serves every later call. Being a
// function-local static, it is destroyed at normal program exit, which is when its files go.
fs::path Scratch() {
    static const ScratchDir dir;
    return dir.path;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so 524288 becomes 512 MiB. The mark covers the whole life of
    // the process and never falls: a benchmark that runs later shows at least the peak of those
    // before it.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One question in the typed JSON form, where each value sits under its type tag (S, N, L) and
// numbers are written as strings. The id is unique for each i and the level cycles through 1 to 4:
// i = 6 gives 1 + 6 % 4 = 3.
std::string QuestionLine(int i) {
    const std::string id = "q-bench-" + std::to_string(i);
    return R"({"Id":{"S":")" + id +
           R"("},"Difficulty":{"S":"Easy"},"Category":{"S":"Memória"},"Level":{"N":")" +
           std::to_string(1 + i % 4) +
           R"("},"Theme":{"S":"dc373310-5dac-53f8-89c2-acd236d31d66"},"Area":{"S":"AREA_RECEPCAO"},)"
           R"("Verified":{"S":"Verified"},"InGame":{"S":"InGame"},"Question":{"S":"Pergunta número )" +
           std::to_string(i) +
           R"( sobre o atendimento ao cliente na loja?"},"CorrectAnswer":{"N":"2"},"Answers":{"L":[)"
           R"({"S":"Primeira resposta possível"},{"S":"Segunda resposta possível"},)"
           R"({"S":"Terceira resposta possível"},{"S":"Quarta resposta possível"}]}})";
}

// Both files are written at the first call, whichever format was asked for, because both statics
// are initialised on the way to the return. Later calls only pick a path. Each stream closes as
// its lambda ends, so the content is flushed before a caller can see the path.
const fs::path& QuestionFile(bool csv) {
    static const fs::path jsonl = [] {
        const fs::path file = Scratch() / "questions.jsonl";
        std::ofstream out(file);
        for (int i = 0; i < 100000; ++i) {
            out << QuestionLine(i) << "\n";
        }
        return file;
    }();
    static const fs::path csvFile = [] {
        const fs::path file = Scratch() / "questions.csv";
        std::ofstream out(file);
        out << "Id;Level;Theme;Area;Difficulty;Verified;InGame;Question;CorrectAnswer;Answer1;"
               "Answer2;Answer3;Answer4\r\n";
        for (int i = 0; i < 100000; ++i) {
            // The fields are separated by semicolons and the question text holds one too, so it is
            // quoted. Without the quotes the row would have one field more than the header.
            out << "q-bench-" << i << ";" << 1 + i % 4
                << ";dc373310-5dac-53f8-89c2-acd236d31d66;AREA_RECEPCAO;Easy;Verified;InGame;"
                   "\"Pergunta número "
                << i
                << "; sobre o atendimento?\";2;Primeira resposta;Segunda resposta;Terceira "
                   "resposta;Quarta resposta\r\n";
        }
        return file;
    }();
    return csv ? csvFile : jsonl;
}

void ImportQuestions(benchmark::State& state) {
    const bool csv = state.range(0) == 1;
    const fs::path& file = QuestionFile(csv);
    const std::string table = NuvBackend::QuestionTableName("Objective");
    std::size_t items = 0;
    for (auto _ : state) {
        // Deleting the old database and creating an empty table are left out of the time. The
        // previous iteration's store was destroyed at the end of its loop body, so the file is no
        // longer held by it when it is removed here.
        state.PauseTiming();
        const fs::path db = Scratch() / "import.db";
        fs::remove(db);
        auto store = std::make_unique<dynamo::EmbeddedStore>(db.string());
        store->CreateTable({table, "Id", dynamo::AttributeType::S});
        state.ResumeTiming();
        items = nuvadmin::ImportFile(*store, table, file);
    }
    // The count comes from the last iteration; each one imports the same file into a fresh store.
    state.counters["items"] = static_cast<double>(items);
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(ImportQuestions)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("csv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void ReportOverAMillionAnswers(benchmark::State& state) {
    const fs::path db = Scratch() / "answers.db";
    fs::remove(db);
    dynamo::EmbeddedStore store(db.string());
    for (const auto& t : NuvBackend::CloudTables()) {
        store.CreateTable(t);
    }
    constexpr int ANSWERS = 1000000;
    int n = 0;
    const std::string branches[] = {"Loja Centro - São Paulo", "Loja Savassi - Belo Horizonte",
                                    "Loja Boa Viagem - Recife"};
    // The callback fills one item per call and returns false once a million are done, so the rows
    // need not be held in memory here. Each attribute is assigned whether or not the item already
    // has it, so it also works if the same item is passed again. For n = 7: player p-7, question
    // q-7, the second branch, a correct answer.
    store.PutStream("NUV_Answers", [&](dynamo::Item& item) {
        if (n == ANSWERS) {
            return false;
        }
        item.insert_or_assign("Id", dynamo::AttributeValue::String("a-" + std::to_string(n)));
        item.insert_or_assign("PlayerId",
                              dynamo::AttributeValue::String("p-" + std::to_string(n % 5000)));
        item.insert_or_assign("QuestionId",
                              dynamo::AttributeValue::String("q-" + std::to_string(n % 2000)));
        item.insert_or_assign("Branch", dynamo::AttributeValue::String(branches[n % 3]));
        item.insert_or_assign("City", dynamo::AttributeValue::String("São Paulo"));
        item.insert_or_assign("State", dynamo::AttributeValue::String("SP"));
        // One answer a second: a million seconds is about 11.6 days, so all the timestamps fall
        // inside the 30-day range given to BuildReport below.
        item.insert_or_assign("Timestamp",
                              dynamo::AttributeValue::Number(std::int64_t{1797044400} + n));
        // This uses the same n % 3 as the branch, so the first branch has only wrong answers and
        // the other two only right ones. A change to either expression changes the report's
        // figures per branch.
        item.insert_or_assign("IsCorrect", dynamo::AttributeValue::Bool(n % 3 != 0));
        item.insert_or_assign("QuestionLevel", dynamo::AttributeValue::Number(std::int64_t{1}));
        item.insert_or_assign("Score", dynamo::AttributeValue::Number(std::int64_t{10}));
        ++n;
        return true;
    });
    long long answers = 0;
    for (auto _ : state) {
        nuvadmin::TableSource source(&store, "");
        const auto report = nuvadmin::BuildReport(source, {1797044400, 1797044400 + 30 * 86400});
        answers = report.answers;
        benchmark::DoNotOptimize(report);
    }
    // Taken from the last report, so the output shows how many answers it really covered.
    state.counters["answers"] = static_cast<double>(answers);
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(ReportOverAMillionAnswers)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
