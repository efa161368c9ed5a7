/*
 * Implements the equation the solver works with: exactly `value` of the cells listed in the first
 * `variableCount` slots of `variables` are set. Derived equations point to the ones they came from
 * through ancestor1, ancestor2 and thirdEq, so every result keeps its derivation. The contributor
 * queries near the end walk from a derived equation back to nodes with clue numbers, while equals
 * follows the first ancestors only. Cells are kept in fixed arrays bounded by kMaxVariables, and
 * the order in which they were added is preserved throughout. The factories return autoreleased
 * objects, so a caller that keeps one must hold a reference.
 */
#include "family/solver/DapploEquation.h"

#include "engine/base/Integer.h"
#include "engine/base/String.h"

namespace {

// The identifiers of derived equations are the same two strings for every
// equation, so they are made once for the process.
engine::String* sharedIdentifier(const char* text)
{
    // This extra reference is never given back, so the static pointers in the two functions below
    // stay valid once set.
    engine::String* identifier = engine::String::create(text);
    identifier->retain();
    identifier->markProcessLifetime();
    return identifier;
}

engine::String* splitIdentifier()
{
    static engine::String* identifier = sharedIdentifier("split");
    return identifier;
}

engine::String* rule3Identifier()
{
    static engine::String* identifier = sharedIdentifier("tripple rule 3");
    return identifier;
}

} // namespace

DapploEquation::~DapploEquation() = default;

DapploEquation* DapploEquation::create(engine::Ref* identifier)
{
    auto* equation = new DapploEquation();
    equation->setEqID(identifier);
    return engine::autoreleased(equation);
}

DapploEquation* DapploEquation::createForClue(int clueCell)
{
    // Only the cell number is stored here; getEqID makes the Integer object when someone first
    // asks for it.
    auto* equation = new DapploEquation();
    equation->identifierKind_ = IdentifierKind::Clue;
    equation->identifierCell_ = clueCell;
    return engine::autoreleased(equation);
}

DapploEquation* DapploEquation::createSplit()
{
    auto* equation = new DapploEquation();
    equation->identifierKind_ = IdentifierKind::Split;
    return engine::autoreleased(equation);
}

DapploEquation* DapploEquation::createRule3()
{
    auto* equation = new DapploEquation();
    equation->identifierKind_ = IdentifierKind::Rule3;
    return engine::autoreleased(equation);
}

DapploEquation* DapploEquation::createWithEquation(const DapploEquation* source)
{
    auto* equation = new DapploEquation();
    // A null source gives a blank equation rather than null.
    if (source) {
        equation->identifierKind_ = source->identifierKind_;
        equation->identifierCell_ = source->identifierCell_;
        equation->identifier_ = source->identifier_;
        equation->identifierCache_ = source->identifierCache_;
        equation->value = source->value;
        equation->variableCount = source->variableCount;
        // The bound is inclusive because the array has one slot more than kMaxVariables, the spare
        // that findRemoveVariable shifts in.
        for (int i = 0; i <= kMaxVariables; ++i)
            equation->variables[i] = source->variables[i];
        equation->originalCount_ = source->originalCount_;
        for (int i = 0; i < source->originalCount_; ++i)
            equation->originalCells_[i] = source->originalCells_[i];
        // The copy is shallow here: both equations refer to the same ancestor objects, so a change
        // made to an ancestor shows through either.
        equation->ancestor1_ = source->ancestor1_;
        equation->ancestor2_ = source->ancestor2_;
        equation->thirdEq_ = source->thirdEq_;
        equation->clueIndex = source->clueIndex;
        equation->originClueIndex = source->originClueIndex;
        equation->clueNumber = source->clueNumber;
    }
    return engine::autoreleased(equation);
}

engine::Ref* DapploEquation::getEqID() const
{
    switch (identifierKind_) {
    case IdentifierKind::Object:
        return identifier_.get();
    case IdentifierKind::Split:
        return splitIdentifier();
    case IdentifierKind::Rule3:
        return rule3Identifier();
    case IdentifierKind::Clue:
        // Filled on first use and kept, so repeated calls return the same object until setEqID
        // drops it.
        if (!identifierCache_)
            identifierCache_ = engine::Integer::create(identifierCell_);
        return identifierCache_.get();
    }
    return nullptr;
}

void DapploEquation::setEqID(engine::Ref* identifier)
{
    // The kind is tested as well as the pointer: a clue or split equation has no identifier
    // object, so setting null on it would otherwise look like no change and leave its old
    // identifier in force.
    if (identifierKind_ == IdentifierKind::Object && identifier_.get() == identifier)
        return;
    identifierKind_ = IdentifierKind::Object;
    identifierCell_ = -1;
    identifierCache_ = nullptr;
    identifier_ = identifier;
}

DapploEquation* DapploEquation::getAncestor1() const { return ancestor1_.get(); }
void DapploEquation::setAncestor1(DapploEquation* equation) { ancestor1_ = equation; }
DapploEquation* DapploEquation::getAncestor2() const { return ancestor2_.get(); }
void DapploEquation::setAncestor2(DapploEquation* equation) { ancestor2_ = equation; }
DapploEquation* DapploEquation::getThirdEq() const { return thirdEq_.get(); }
void DapploEquation::setThirdEq(DapploEquation* equation) { thirdEq_ = equation; }

engine::Array* DapploEquation::getOriginalCells() const
{
    // A new array on each call; changing it does not change the equation.
    engine::Array* cells = engine::Array::createWithCapacity(originalCount_);
    for (int i = 0; i < originalCount_; ++i)
        cells->addObject(engine::Integer::create(originalCells_[i]));
    return cells;
}

void DapploEquation::setOriginalCells(engine::Array* cells)
{
    // The old list is dropped first, so null leaves it empty. Objects that are not Integers are
    // skipped, and cells beyond kMaxVariables are left out.
    originalCount_ = 0;
    if (!cells)
        return;
    for (const auto& object : *cells) {
        auto* number = dynamic_cast<engine::Integer*>(object.get());
        if (number && originalCount_ < kMaxVariables)
            originalCells_[originalCount_++] = number->getValue();
    }
}

void DapploEquation::setOriginalCellsPlain(const int* cells, int n)
{
    originalCount_ = 0;
    for (int i = 0; i < n && i < kMaxVariables; ++i)
        originalCells_[originalCount_++] = cells[i];
}

void DapploEquation::addOriginalCell(int cell)
{
    if (originalCount_ < kMaxVariables)
        originalCells_[originalCount_++] = cell;
}

void DapploEquation::setVariables(const int* cells, int n)
{
    // The count is clamped to 0..kMaxVariables. Slots from n up to the spare one keep their old
    // contents, so readers must go by variableCount.
    if (n < 0)
        n = 0;
    if (n > kMaxVariables)
        n = kMaxVariables;
    for (int i = 0; i < n; ++i)
        variables[i] = cells[i];
    variableCount = n;
    variables[kMaxVariables] = 0;
}

void DapploEquation::addVariable(int cell)
{
    // A full equation stays as it is, with no sign to the caller. The cell is not looked up first,
    // so adding one twice raises variableCount twice.
    if (variableCount < 0 || variableCount >= kMaxVariables)
        return;
    variables[variableCount++] = cell;
}

bool DapploEquation::findRemoveVariable(int cell, bool remove)
{
    if (variableCount <= 0 || variableCount > kMaxVariables)
        return false;
    for (int i = 0; i < variableCount; ++i) {
        if (variables[i] != cell)
            continue;
        if (remove) {
            // Closes the gap and keeps the order: 4, 7, 9 without 7 becomes 4, 9. Only the first
            // match goes, and `value` is untouched, so a caller removing a set cell must lower it
            // separately.
            for (int k = i; k < kMaxVariables; ++k)
                variables[k] = variables[k + 1];
            variables[kMaxVariables] = 0;
            --variableCount;
        }
        return true;
    }
    return false;
}

bool DapploEquation::get(int cell) const
{
    if (variableCount <= 0 || variableCount > kMaxVariables)
        return false;
    // Every slot compared, without a branch per slot (the split pass asks
    // this for every cell of every pair), and the slots in use kept.
    unsigned hits = 0;
    for (int i = 0; i < kMaxVariables; ++i)
        hits |= static_cast<unsigned>(variables[i] == cell) << i;
    // Masks off leftovers in unused slots. With slots 4, 7, 9 and a count of 2, asking for 9 sets
    // bit 2, the mask is binary 11, and the answer is false.
    return (hits & ((1u << variableCount) - 1u)) != 0;
}

void DapploEquation::set(int cell, bool on)
{
    if (on)
        addVariable(cell);
    else
        findRemoveVariable(cell, true);
}

bool DapploEquation::isTrivial() const
{
    // With value 0 every cell is clear, and with value 3 of 3 cells every cell is set; 2 of 3
    // decides nothing. Value 0 with no cells also counts as trivial.
    return value == 0 || (value == variableCount && variableCount > 0);
}

bool DapploEquation::isInInvalidState() const
{
    // Catches contradictions, such as 3 set cells wanted among 2, or a value below zero.
    return value < 0 || variableCount < value || variableCount > kMaxVariables;
}

int DapploEquation::commonPointsWith(const DapploEquation& other, int* out) const
{
    // Walks the shorter list, and `other` on a tie, so the order of `out` follows whichever was
    // walked. `out` needs room for that list's cells.
    const DapploEquation& walked = variableCount < other.variableCount ? *this : other;
    const DapploEquation& probed = variableCount < other.variableCount ? other : *this;
    int n = 0;
    for (int i = 0; i < walked.variableCount && i < kMaxVariables; ++i)
        if (probed.get(walked.variables[i]))
            out[n++] = walked.variables[i];
    return n;
}

void DapploEquation::makeIntersection(const DapploEquation& other, int* shared, int& sharedCount, int* own,
                                      int& ownCount) const
{
    // Splits this equation's cells in their own order: 4, 7, 9 against 7, 9, 12 gives shared 7, 9
    // and own 4. Cells found only in `other` (12 here) are not reported. Either output may receive
    // all the cells.
    sharedCount = 0;
    ownCount = 0;
    for (int i = 0; i < variableCount && i < kMaxVariables; ++i) {
        if (other.get(variables[i]))
            shared[sharedCount++] = variables[i];
        else
            own[ownCount++] = variables[i];
    }
}

bool DapploEquation::equals(const DapploEquation* a, const DapploEquation* b)
{
    // The first-ancestor chain is compared as a loop: derivation chains get
    // as deep as the search has passes.
    while (true) {
        if (!a && !b)
            return true;
        if (!a || !b)
            return false;
        // Reaching the same node on both sides settles it, since the rest of the chain is then
        // shared.
        if (a == b)
            return true;
        if (a->value != b->value || a->variableCount != b->variableCount)
            return false;
        // Second ancestors are compared by presence only; their contents never enter the result.
        if (a->hasAncestor1() != b->hasAncestor1() || a->hasAncestor2() != b->hasAncestor2())
            return false;
        // The counts are already equal, so with distinct cells a one-way check is enough to show
        // equal sets, whatever their order.
        for (int i = 0; i < a->variableCount && i < kMaxVariables; ++i)
            if (!b->get(a->variables[i]))
                return false;
        a = a->ancestor1_.get();
        b = b->ancestor1_.get();
    }
}

// The walk's mark counter and the contributors' scratch list are the
// thread's, not the process's: a walk runs to its end before the next one
// starts on the same thread (a nested walk keeps its own part of the list),
// so searches on other threads never see each other's marks or lists.
unsigned DapploEquation::nextWalkMark()
{
    thread_local unsigned mark = 0;
    ++mark;
    // On wrap-around 0 is skipped, so no walk is ever given 0 as its mark.
    if (mark == 0)
        ++mark;
    return mark;
}

std::vector<int>& DapploEquation::contributorScratch()
{
    thread_local std::vector<int> scratch;
    return scratch;
}

engine::Array* DapploEquation::collectUniqueContributors(engine::Array* array) const
{
    // A given array is extended and returned, so calls on several equations can gather their clues
    // into one list without repeats.
    engine::Array* result = array ? array : engine::Array::create();
    forEachContributor([&](const DapploEquation& node) {
        for (const auto& object : *result) {
            auto* number = dynamic_cast<engine::Integer*>(object.get());
            if (number && number->getValue() == node.clueIndex)
                return;
        }
        result->addObject(engine::Integer::create(node.clueIndex));
    });
    return result;
}

void DapploEquation::collectUniqueContributorsEquations(engine::IntDictionary* equations) const
{
    if (!equations)
        return;
    forEachContributor([&](const DapploEquation& node) {
        // The first node met for a clue stays, as does an entry already there from an earlier
        // call.
        if (!equations->containsKey(node.clueIndex))
            equations->setObject(const_cast<DapploEquation*>(&node), node.clueIndex);
    });
}

const DapploEquation* DapploEquation::findClueNode(int clue) const
{
    const DapploEquation* found = nullptr;
    forEachContributor([&](const DapploEquation& node) {
        // The callback has no way to end the walk, so it runs on after a match; testing `found`
        // keeps the first node instead of the last.
        if (!found && node.clueIndex == clue)
            found = &node;
    });
    return found;
}

engine::Array* DapploEquation::originalCellsForClue(int clue) const
{
    const DapploEquation* node = findClueNode(clue);
    // Null means no contributor has this clue, as distinct from an empty array for a node without
    // original cells.
    return node ? node->getOriginalCells() : nullptr;
}
