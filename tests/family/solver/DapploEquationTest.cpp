/*
 * Checks a single equation without a solver: a list of undecided cells of which a given number is
 * painted, with links to the equations it was derived from. The tests go from the state of a new
 * equation, through the judgement of its value and the removal and matching of its cells, to
 * comparing, walking and copying the ancestor links. Ancestors are mostly attached as copies made
 * by createWithEquation, so what is compared is their content and not their address.
 */
#include "family/solver/DapploEquation.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>

#include <vector>
#include "tests/family/solver/SolverTestSupport.h"

namespace {

using solver_test::intsOf;
using solver_test::variablesOf;

// A clue index of 0 or more makes a clue equation, the default of -1 a split one that belongs to
// no single clue. Neither the clue number nor the original cells are set; tests that read them
// fill them in.
DapploEquation* equationOf(std::vector<int> cells, int value, int clue = -1)
{
    DapploEquation* e = clue >= 0 ? DapploEquation::createForClue(clue) : DapploEquation::createSplit();
    e->setVariables(cells.data(), static_cast<int>(cells.size()));
    e->value = value;
    e->clueIndex = clue;
    e->originClueIndex = clue;
    return e;
}

} // namespace

TEST(DapploEquationTest, FreshEquationIsEmptyActiveAndUntied)
{
    engine::AutoreleasePool pool;
    DapploEquation* e = DapploEquation::create(engine::Integer::create(7));
    EXPECT_EQ(e->variableCount, 0);
    EXPECT_EQ(e->clueIndex, -1);
    EXPECT_EQ(e->originClueIndex, -1);
    EXPECT_EQ(e->clueNumber, -1);
    // -1 marks the value as not set yet. Zero would not do, since 0 without variables already
    // counts as a trivial equation, as the table in the next test shows.
    EXPECT_EQ(e->value, -1);
    EXPECT_TRUE(e->isActive);
    EXPECT_EQ(e->getAncestor1(), nullptr);
    // The list of original cells exists from the start, so it can be counted without a null check.
    EXPECT_EQ(e->getOriginalCells()->count(), 0);
    EXPECT_EQ(static_cast<engine::Integer*>(e->getEqID())->getValue(), 7);
    EXPECT_TRUE(static_cast<engine::String*>(DapploEquation::createSplit()->getEqID())->isEqual("split"));
    EXPECT_TRUE(static_cast<engine::String*>(DapploEquation::createRule3()->getEqID())->isEqual("tripple rule 3"));
    EXPECT_EQ(static_cast<engine::Integer*>(DapploEquation::createForClue(12)->getEqID())->getValue(), 12);
}

// An equation is trivial when its value is 0 or equals the number of its variables, as every cell
// is then decided. It is invalid when the value is below 0 or above that number. Values strictly
// between, such as 2 over three cells, are neither.
TEST(DapploEquationTest, TrivialAndInvalidFollowValueAndCount)
{
    engine::AutoreleasePool pool;
    struct Row {
        const char* name;
        std::vector<int> cells;
        int value;
        bool trivial;
        bool invalid;
    } rows[] = {
        {"value 0 without variables", {}, 0, true, false},
        {"value 0 over three cells: all unpainted", {1, 2, 3}, 0, true, false},
        {"value 3 over three cells: all painted", {1, 2, 3}, 3, true, false},
        {"value 2 over three cells", {1, 2, 3}, 2, false, false},
        {"value 5 over four cells", {1, 2, 3, 4}, 5, false, true},
        {"value -1", {1, 2}, -1, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DapploEquation* e = equationOf(row.cells, row.value);
        EXPECT_EQ(e->isTrivial(), row.trivial);
        EXPECT_EQ(e->isInInvalidState(), row.invalid);
    }
}

TEST(DapploEquationTest, RemovingTheNinthVariableLeavesEightAndAZero)
{
    engine::AutoreleasePool pool;
    DapploEquation* e = equationOf({10, 11, 12, 13, 14, 15, 16, 17, 18}, 4);
    EXPECT_TRUE(e->findRemoveVariable(18, true));
    EXPECT_EQ(e->variableCount, 8);
    // The freed slot is set back to 0. As 0 is also a valid cell index, variableCount alone tells
    // which slots are in use.
    EXPECT_EQ(e->variables[8], 0);
    EXPECT_EQ(e->variables[9], 0);

    EXPECT_TRUE(e->findRemoveVariable(12, true));
    // Removing from the middle closes the gap and keeps the order of the other cells.
    EXPECT_EQ(variablesOf(e), (std::vector<int>{10, 11, 13, 14, 15, 16, 17}));

    // A cell that is not in the equation is reported as false, and the count stays as it was.
    EXPECT_FALSE(e->findRemoveVariable(99, true));
    EXPECT_EQ(e->variableCount, 7);
    EXPECT_FALSE(equationOf({}, 0)->get(0));
}

TEST(DapploEquationTest, CommonPointsFollowTheSmallerEquationOrTheArgument)
{
    engine::AutoreleasePool pool;
    DapploEquation* four = equationOf({5, 3, 9, 1}, 2);
    DapploEquation* six = equationOf({1, 2, 3, 4, 5, 6}, 3);
    int out[10];
    int n = six->commonPointsWith(*four, out);
    // The common cells come in the order of the shorter equation, 5, 3, 1, whichever of the two is
    // asked. The caller provides the buffer and gets back how many entries were written.
    EXPECT_EQ(std::vector<int>(out, out + n), (std::vector<int>{5, 3, 1}));
    n = four->commonPointsWith(*six, out);
    EXPECT_EQ(std::vector<int>(out, out + n), (std::vector<int>{5, 3, 1}));

    DapploEquation* a = equationOf({1, 2, 3}, 1);
    DapploEquation* b = equationOf({3, 2, 7}, 1);
    // With equal lengths the argument sets the order: 3, 2 as in b, not 2, 3 as in a.
    n = a->commonPointsWith(*b, out);
    EXPECT_EQ(std::vector<int>(out, out + n), (std::vector<int>{3, 2}));
}

TEST(DapploEquationTest, EqualsComparesFirstAncestorsButOnlyThePresenceOfSecondOnes)
{
    engine::AutoreleasePool pool;
    DapploEquation* clueA = equationOf({1, 2, 3}, 2, 20);
    DapploEquation* clueB = equationOf({2, 3, 4}, 1, 21);
    DapploEquation* clueC = equationOf({7, 8}, 1, 22);

    DapploEquation* s1 = equationOf({2, 3}, 1);
    s1->setAncestor1(DapploEquation::createWithEquation(clueA));
    s1->setAncestor2(DapploEquation::createWithEquation(clueB));
    DapploEquation* s2 = equationOf({3, 2}, 1);
    s2->setAncestor1(DapploEquation::createWithEquation(clueA));
    s2->setAncestor2(DapploEquation::createWithEquation(clueC));
    // The cells are the same in another order, and the first ancestors are separate copies of the
    // same clue. The second ancestors come from clues 21 and 22, yet the equations are equal,
    // because only their presence counts.
    EXPECT_TRUE(DapploEquation::equals(s1, s2));

    DapploEquation* s3 = equationOf({2, 3}, 1);
    s3->setAncestor1(DapploEquation::createWithEquation(clueB));
    s3->setAncestor2(DapploEquation::createWithEquation(clueA));
    // The same two ancestors in swapped roles make a different equation, as the first ones now
    // differ.
    EXPECT_FALSE(DapploEquation::equals(s1, s3));

    DapploEquation* s4 = equationOf({2, 3}, 1);
    s4->setAncestor1(DapploEquation::createWithEquation(clueA));
    // Here the first ancestors agree, but s4 has no second one while s1 has.
    EXPECT_FALSE(DapploEquation::equals(s1, s4));

    EXPECT_TRUE(DapploEquation::equals(nullptr, nullptr));
    EXPECT_FALSE(DapploEquation::equals(s1, nullptr));
}

TEST(DapploEquationTest, ContributorsListEachClueOnceInWalkOrder)
{
    engine::AutoreleasePool pool;
    DapploEquation* clueA = equationOf({1, 2, 3}, 2, 20);
    DapploEquation* clueB = equationOf({2, 3, 4}, 1, 21);
    DapploEquation* split = equationOf({2, 3}, 1);
    split->setAncestor1(DapploEquation::createWithEquation(clueB));
    split->setAncestor2(DapploEquation::createWithEquation(clueB));
    EXPECT_EQ(intsOf(split->collectUniqueContributors(nullptr)), (std::vector<int>{21}));

    DapploEquation* derived = equationOf({1}, 1);
    derived->setAncestor1(DapploEquation::createWithEquation(split));
    derived->setAncestor2(DapploEquation::createWithEquation(clueA));
    derived->setThirdEq(DapploEquation::createWithEquation(clueB));
    // The walk enters the first ancestor fully before the second and the third. It meets 21 below
    // the split, then 20, then 21 again, which is dropped. The split itself has clue index -1 and
    // is not listed.
    EXPECT_EQ(intsOf(derived->collectUniqueContributors(nullptr)), (std::vector<int>{21, 20}));

    engine::IntDictionary* nodes = engine::IntDictionary::create();
    derived->collectUniqueContributorsEquations(nodes);
    // The dictionary form collects the equations under their clue index, and its keys keep the
    // order of the walk and are not sorted.
    EXPECT_EQ(nodes->keys(), (std::vector<int>{21, 20}));
    EXPECT_EQ(nodes->objectForKeyAs<DapploEquation>(21)->clueIndex, 21);

    clueA->addOriginalCell(1);
    clueA->addOriginalCell(2);
    DapploEquation* again = equationOf({1}, 1);
    again->setAncestor1(DapploEquation::createWithEquation(clueA));
    // The equation asked has no original cells of its own; they are found by following its
    // ancestors to clue 20. A clue that is not among them gives null, not an empty list.
    EXPECT_EQ(intsOf(again->originalCellsForClue(20)), (std::vector<int>{1, 2}));
    EXPECT_EQ(again->originalCellsForClue(99), nullptr);
}

TEST(DapploEquationTest, ACopySharesEverythingButTheActiveFlag)
{
    engine::AutoreleasePool pool;
    DapploEquation* source = equationOf({4, 5}, 1, 9);
    source->clueNumber = 3;
    source->addOriginalCell(4);
    // Switched off on purpose: the copy is expected to be active, which a plain copy of all fields
    // would fail.
    source->isActive = false;
    source->setAncestor1(equationOf({1}, 0));
    DapploEquation* copy = DapploEquation::createWithEquation(source);
    EXPECT_TRUE(copy->isActive);
    EXPECT_EQ(variablesOf(copy), (std::vector<int>{4, 5}));
    EXPECT_EQ(copy->value, 1);
    EXPECT_EQ(copy->clueIndex, 9);
    EXPECT_EQ(copy->clueNumber, 3);
    // The ancestor is the same object in both, so the copy does not duplicate the tree above it,
    // and a change to that ancestor shows through both equations.
    EXPECT_EQ(copy->getAncestor1(), source->getAncestor1());
    EXPECT_EQ(intsOf(copy->getOriginalCells()), (std::vector<int>{4}));
}
