#pragma once
// Game tests with battles: the draws of the next fight are fixed by choosing the seed that the
// visit's next seeding takes from DH3_SEED.

#include <cstdlib>
#include <string>
#include <vector>

#include "common/camp_file.h"
#include "door/door_session.h"
#include "platform/random.h"
#include "tests/game/game_test.h"

namespace dh3::testing {

class BattleTest : public GameTest {
  protected:
    void TearDown() override {
        ::unsetenv("DH3_SEED");
        GameTest::TearDown();
    }

    // After the next seeding, the draws Round(Random x 2) come out as `draws`, in order.
    static void FixDraws(const std::vector<int>& draws) {
        for (std::uint32_t seed = 0;; ++seed) {
            SetRandomSeed(seed);
            bool matches = true;
            for (int draw : draws) matches = matches && Round(Random() * 2) == draw;
            if (!matches) continue;
            ::setenv("DH3_SEED", std::to_string(seed).c_str(), 1);
            ResetRandomize();
            return;
        }
    }

    // A camp in the camp file, standing on a square of the bottom row (as every camp stands on the
    // square that names it) or on the square given; returns its number.
    int AddCamp(const std::string& name, int owner, int men, int row = 0, int column = 0) {
        CampRecord camp;
        camp.CampName = name;
        camp.ProductionPercent = 3;
        camp.CampMen = men;
        camp.CampOwner = static_cast<std::int16_t>(owner);
        camp.OwnerName = "Somebody";
        const int number = AppendCamp(camp);
        if (row == 0) {
            row = kMapRowCount;
            column = number;
        }
        ChangeSquare(row, column, [number](MapCell& square) { square.CampNumber = number; });
        return number;
    }
    static CampRecord StoredCamp(int number) {
        CampRecord camp;
        ReadCamp(number, camp);
        return camp;
    }
    // Puts the camp on the player's square, in the map file and the visit's copy.
    void CampHere(int number) {
        const PlayerRecord& player = Visit().CurrentPlayer;
        ChangeSquare(player.XPosition, player.YPosition,
                     [number](MapCell& square) { square.CampNumber = number; });
    }
    // How often `part` occurs in `text`.
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
};

}  // namespace dh3::testing
