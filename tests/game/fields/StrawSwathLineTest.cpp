// The straw a combine leaves: a swath every metre along the line its tail runs, on the swath grid's
// even cells, thickening where a second run lays straw on the same line.
#include "HarvestFixture.h"

#include "game/fields/StrawSwathLine.h"
#include "platform/math/Mathf.h"

using namespace fieldtest;

namespace {

struct StrawLine : HarvestFixture {
    StrawSwathLine line;

    // Runs the tail along world Z from z0 to z1 at x in steps of `step` metres, adding `grain` a step.
    void Run(float x, float z0, float z1, float step, float grain) {
        for (float z = z0; z <= z1 + 1e-4f; z += step) {
            tail->SetPosition({x, 1.0f, z});
            line.Add(*combine, *swaths, grain);
        }
    }
    // The swaths in column x (grid cells) with their straw, by grid z.
    std::vector<std::pair<int32_t, float>> Column(int32_t x) const {
        std::vector<std::pair<int32_t, float>> found;
        for (int32_t z = 0; z < swaths->gridHeight(); ++z)
            if (swaths->BulkAt(x, z).added) found.emplace_back(z, swaths->BulkAt(x, z).amount);
        return found;
    }
};

// A run a quarter metre a step over four metres, between lattice lines (x = 0.3 m off the nearest):
// a swath on each lattice cell the tail came onto after the first, on even cells only, each with the
// straw cut since the last; nothing on the odd cells beside them.
TEST_F(StrawLine, LaysASwathEachMetreOnTheEvenCellsOnly) {
    Run(0.3f, -2.0f, 2.0f, 0.25f, 2.0f);
    const int32_t column = 2 * Mathf::RoundToInt(0.3f - swaths->startX); // grid x 16
    ASSERT_EQ(column % 2, 0);
    const auto laid = Column(column);
    ASSERT_EQ(laid.size(), 4u) << "the first cell only starts the line";
    float total = 0.0f;
    for (const auto& [z, amount] : laid) {
        EXPECT_EQ(z % 2, 0);
        total += amount;
    }
    for (int32_t x = 0; x < swaths->gridWidth(); ++x)
        if (x != column) EXPECT_TRUE(Column(x).empty()) << "column " << x;
    // Straw still waiting (cut since the last swath) plus what was laid is all the straw of the run.
    EXPECT_FLOAT_EQ(total + combine->TempWindrow(), 17 * 2.0f * StrawSwathLine::kStrawPerGrain);
    EXPECT_EQ(swaths->SwathCount(), 4);
}

// A standing combine holds its straw; a second run over the line thickens the swaths there.
TEST_F(StrawLine, AStandingCombineHoldsItsStrawAndASecondRunThickensTheLine) {
    Run(0.0f, 0.0f, 0.0f, 1.0f, 2.0f);
    Run(0.0f, 0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_EQ(swaths->SwathCount(), 0);
    EXPECT_FLOAT_EQ(combine->TempWindrow(), 2.0f);

    Run(0.0f, 1.0f, 3.0f, 1.0f, 2.0f);
    const int32_t column = 2 * Mathf::RoundToInt(0.0f - swaths->startX);
    const auto once = Column(column);
    ASSERT_EQ(once.size(), 3u);
    EXPECT_FLOAT_EQ(once[0].second, 3.0f) << "the straw held while standing, with the next metre's";

    // Back to the start and over the line again: the first metre's straw goes with the second's.
    line.Reset();
    Run(0.0f, 0.0f, 3.0f, 1.0f, 2.0f);
    const auto twice = Column(column);
    ASSERT_EQ(twice.size(), 3u) << "no new swaths beside the line";
    EXPECT_FLOAT_EQ(twice[0].second, once[0].second + 2.0f);
    EXPECT_FLOAT_EQ(twice[1].second, once[1].second + 1.0f);
    EXPECT_FLOAT_EQ(twice[2].second, once[2].second + 1.0f);
    // Thickened swaths show their straw in their height (the template's until then).
    const GameObject* straw = swaths->BulkAt(column, twice[1].first).bulkObject->FirstChildObject();
    EXPECT_FLOAT_EQ(straw->localScale().y, 2.0f);
}

// Without a part where the straw leaves, the straw waits in the windrow and nothing is laid.
TEST_F(StrawLine, AMachineWithoutAStrawPartKeepsItsStraw) {
    combine->strawParts.clear();
    Run(0.0f, -2.0f, 2.0f, 0.5f, 2.0f);
    EXPECT_EQ(swaths->SwathCount(), 0);
    EXPECT_FLOAT_EQ(combine->TempWindrow(), 9 * 1.0f);
}

} // namespace
