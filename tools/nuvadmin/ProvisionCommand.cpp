/*
 * Makes player records out of nothing but their index and writes them to the player table in
 * chunks. SyntheticPlayer feeds the index, with a different offset for each field, through Mix and
 * uses the remainder to pick names, places and points, so no random state is kept between calls.
 * RunProvisionPlayers checks the count, then calls it for 0 up to count - 1.
 */
#include "tools/nuvadmin/ProvisionCommand.h"

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/Records.h"

namespace nuvadmin {

namespace {

// The demo content's theme ids, so the theme rankings have names in the game.
const char* const THEMES[] = {
    "dc373310-5dac-53f8-89c2-acd236d31d66", "e8a72084-d330-53c9-9305-63e8167c6993",
    "ed3dbfbd-7cab-5e8f-b945-3ca1b62327aa", "b0f45a81-8367-55dd-979a-45e315fb6d50",
    "8c4fb4bc-1a02-559f-8b9e-17ade3e07942", "fda540a1-c792-578d-986f-35721e4bfd6a"};
const char* const POSITIONS[] = {"Operador de Caixa", "Repositor", "Fiscal de Caixa", "Gerente",
                                 "Dev"};
const char* const COMPANIES[] = {"0001", "0002", "818"};
const char* const FIRST[] = {"Ana",   "Bruno",    "Carla",  "Diego",   "Elisa",
                             "Fábio", "Gabriela", "Heitor", "Isabela", "João"};
const char* const LAST[] = {"Souza",   "Lima",  "Oliveira", "Santos",
                            "Pereira", "Costa", "Rocha",    "Almeida"};

// Each step can be undone (a shifted xor, a product with an odd constant), so different inputs
// give different results and neighbouring indexes end up far apart. Overflow of the unsigned
// product simply wraps.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

dynamo::Item SyntheticPlayer(std::size_t i) {
    const auto n = static_cast<std::uint32_t>(i);
    char id[32];
    // Spreads the ten digits of the index over the groups after the 9: 1234567 becomes
    // 900.012.345-67. Ten digits hold any 32-bit value, so no two values of n share an id.
    std::snprintf(id, sizeof id, "9%02u.%03u.%03u-%02u", (n / 100000000u) % 100,
                  (n / 100000u) % 1000, (n / 100u) % 1000, n % 100);
    NuvBackend::NuvPlayer p;
    p.Id = id;
    p.Cpf = "9" + std::to_string(100000000 + n);
    p.Name = std::string(FIRST[Mix(n) % 10]) + " " + LAST[Mix(n + 1) % 8] + " " + std::to_string(i);
    p.CompanyNumber = COMPANIES[Mix(n + 2) % 3];
    p.Position = POSITIONS[Mix(n + 3) % 5];
    p.Branch = "Loja " + std::to_string(Mix(n + 4) % 40);
    // Five digits, from 10000 to 99999; they repeat after 90000 players, unlike the id.
    p.Registration = std::to_string(10000 + n % 90000);
    p.Active = true;
    p.Level = 1;
    // Saved once: the rankings read only players with a save.
    p.Preferences = "";
    std::int32_t total = 0;
    for (int level = 0; level < 4; ++level) {
        // Only level 0 gets points, from 0 to 899; the other three levels are present with 0.
        const auto points = static_cast<std::int32_t>(level == 0 ? Mix(n + 5) % 900 : 0);
        p.ScoreByLevel[std::to_string(level)] = points;
        total += points;
    }
    p.Score = total;
    p.ScoreNormalized = total;
    for (int t = 0; t < 3; ++t) {
        // Three draws may hit the same theme, hence += and not =. The division drops the
        // remainder: a total of 500 adds 166 three times, 498 in all.
        p.ScoreByTheme[THEMES[Mix(n + 10 + static_cast<std::uint32_t>(t)) % 6]] += total / 3;
    }
    return NuvBackend::NuvPlayer::Schema().ToItem(p);
}

int RunProvisionPlayers(dynamo::Store& store, const std::string& count, std::ostream& out) {
    std::size_t n = 0;
    try {
        std::size_t used = 0;
        const long long v = std::stoll(count, &used);
        // stoll stops at the first character that is no digit, so "12x" is caught by comparing the
        // length used. Its own exceptions, for no number or one too large, end in the same
        // message.
        if (used != count.size() || v < 1 || v > 10'000'000) {
            throw std::invalid_argument(count);
        }
        n = static_cast<std::size_t>(v);
    } catch (const std::exception&) {
        out << "provision-players takes a count from 1 to 10000000, not \"" << count << "\"\n";
        return 2;
    }
    const std::string table = NuvBackend::NuvPlayer::Schema().tableName();
    constexpr std::size_t CHUNK = 5000;
    std::vector<dynamo::Item> items;
    for (std::size_t i = 0; i < n; ++i) {
        items.push_back(SyntheticPlayer(i));
        // Keeps at most one chunk in memory; 12000 players go out as 5000, 5000 and 2000. The
        // second condition sends the last, shorter chunk.
        if (items.size() == CHUNK || i + 1 == n) {
            store.PutItems(table, items);
            items.clear();
        }
    }
    out << "provisioned " << n << " players into " << table << "\n";
    return 0;
}

}  // namespace nuvadmin
