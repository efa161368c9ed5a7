#pragma once

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <vector>

// One linear equation over 0/1 cells: of the undecided cells in `variables`,
// exactly `value` are painted. Clue equations come from a clue's block;
// derived ones ("split", "tripple rule 3") remember the equations they came
// from through the ancestor links, so a hint can name the clues behind it and
// a difficulty can count them.
//
// The cells live in fixed arrays: an equation never holds more than nine,
// and the solver's inner loops only index. The tenth variable entry is always
// 0 so that a removal can shift the entries behind it down by one.
//
// The identifier and the original cells are kept in plain form and turned
// into objects only when asked for (getEqID, getOriginalCells): a search
// builds thousands of equations and needs neither as objects.
class DapploEquation : public engine::Ref {
public:
    static constexpr int kMaxVariables = 9;

    // Autoreleased; `identifier` is retained (an integer object for a clue
    // equation, "split" or "tripple rule 3" for derived ones).
    static DapploEquation* create(engine::Ref* identifier);
    // Autoreleased copy: identifier, value, variables, clue fields, the same
    // original cells and the same ancestors and third equation. A copy is
    // always active.
    static DapploEquation* createWithEquation(const DapploEquation* source);
    // Autoreleased; the same as create with an integer object holding
    // `clueCell`, without making the object until someone asks for it.
    static DapploEquation* createForClue(int clueCell);
    // Autoreleased; the same as create("split") and create("tripple rule 3").
    static DapploEquation* createSplit();
    static DapploEquation* createRule3();

    ~DapploEquation() override;

    // Autoreleased or shared; never null for an equation made by the create
    // functions above (null only after setEqID(nullptr)).
    virtual engine::Ref* getEqID() const;
    virtual void setEqID(engine::Ref* identifier);
    virtual DapploEquation* getAncestor1() const;
    virtual void setAncestor1(DapploEquation* equation);
    virtual DapploEquation* getAncestor2() const;
    virtual void setAncestor2(DapploEquation* equation);
    virtual DapploEquation* getThirdEq() const;
    virtual void setThirdEq(DapploEquation* equation);
    // Autoreleased array of integer objects (a new one on every call).
    virtual engine::Array* getOriginalCells() const;
    // Keeps the integers of the array; entries past the ninth are ignored
    // (no block has more cells).
    virtual void setOriginalCells(engine::Array* cells);

    void setVariables(const int* cells, int n);
    // The caller never goes past nine variables.
    void addVariable(int cell);
    // Whether `cell` is a variable; with `remove` it is taken out, the order
    // of the others kept. Finds nothing in an equation with no variables or
    // with more than nine.
    bool findRemoveVariable(int cell, bool remove);
    bool get(int cell) const;
    void set(int cell, bool on);
    int variablesCount() const { return variableCount; }

    // value 0, or value == variableCount > 0: every variable is decided.
    bool isTrivial() const;
    // The board contradicts the clues behind this equation.
    bool isInInvalidState() const;
    // The shared cells, in the order of the equation with fewer variables
    // (of `other` when both have as many). Returns their number.
    int commonPointsWith(const DapploEquation& other, int* out) const;
    // This equation's variables in order: those of `other` into `shared`,
    // the rest into `own`.
    void makeIntersection(const DapploEquation& other, int* shared, int& sharedCount, int* own,
                          int& ownCount) const;
    // The loose structural equality of the duplicate checks: value, number
    // of variables, presence of both ancestors, the variable set, and the
    // first ancestors compared the same way (the second ones only for
    // presence). Two nulls are equal.
    static bool equals(const DapploEquation* a, const DapploEquation* b);

    // The clue indexes of the derivation graph, this equation's first, then
    // ancestor 1, ancestor 2 and the third equation, depth first, each once.
    // Appends to `array`, or to a new autoreleased array when it is null.
    engine::Array* collectUniqueContributors(engine::Array* array) const;
    // The same walk; stores under each clue index not yet a key the first
    // node that carries it.
    void collectUniqueContributorsEquations(engine::IntDictionary* equations) const;
    // Original cells of the first node of the walk tied to `clue`; null when
    // none is. Autoreleased.
    engine::Array* originalCellsForClue(int clue) const;

    // Allocation-free forms of the walks above: calls `visit` with every
    // node that carries a clue index met for the first time, in walk order.
    template <class Visit>
    void forEachContributor(Visit&& visit) const;
    // The node of the walk carrying `clue`, or null.
    const DapploEquation* findClueNode(int clue) const;

    // Whether getEqID would give the same identifier (without making it).
    bool hasSameIdentifier(const DapploEquation& other) const
    {
        return identifierKind_ == other.identifierKind_ && identifierCell_ == other.identifierCell_ &&
               identifier_.get() == other.identifier_.get();
    }
    int originalCellsCount() const { return originalCount_; }
    int originalCell(int i) const { return originalCells_[i]; }
    void setOriginalCellsPlain(const int* cells, int n);
    void addOriginalCell(int cell);
    bool hasAncestor1() const { return ancestor1_.get() != nullptr; }
    bool hasAncestor2() const { return ancestor2_.get() != nullptr; }

    // Fields, as the solver and the steps read them.
    int variableCount = 0;
    int variables[kMaxVariables + 1] = {};
    int clueIndex = -1;
    int originClueIndex = -1;
    int clueNumber = -1;
    int value = -1;
    bool isActive = true;

    // Scratch of the solver's passes (a position in the pass's tables, and
    // the hash of the first-ancestor chain with the period it holds for);
    // says nothing about the equation and is never copied.
    mutable int passSlot = -1;
    mutable std::uint64_t chainStamp = 0;
    mutable std::uint64_t chainHashValue = 0;

private:
    enum class IdentifierKind : std::uint8_t { Object, Clue, Split, Rule3 };

    DapploEquation() = default;
    static unsigned nextWalkMark();
    static std::vector<int>& contributorScratch();
    template <class Visit>
    void walk(unsigned mark, Visit& visit) const;

    IdentifierKind identifierKind_ = IdentifierKind::Object;
    int identifierCell_ = -1;
    engine::RefPtr<engine::Ref> identifier_;
    mutable engine::RefPtr<engine::Ref> identifierCache_;
    engine::RefPtr<DapploEquation> ancestor1_;
    engine::RefPtr<DapploEquation> ancestor2_;
    engine::RefPtr<DapploEquation> thirdEq_;
    int originalCount_ = 0;
    int originalCells_[kMaxVariables] = {};
    // Derivation graphs share their nodes (every copy shares its source's
    // ancestors), so a walk marks the nodes it has seen: a node met again
    // adds nothing, its whole subtree having been walked at the first visit.
    // Without the marks a graph a few hundred passes deep would take
    // exponential time.
    mutable unsigned walkMark_ = 0;
};

template <class Visit>
void DapploEquation::walk(unsigned mark, Visit& visit) const
{
    if (walkMark_ == mark)
        return;
    walkMark_ = mark;
    visit(*this);
    if (ancestor1_)
        ancestor1_->walk(mark, visit);
    if (ancestor2_)
        ancestor2_->walk(mark, visit);
    if (thirdEq_)
        thirdEq_->walk(mark, visit);
}

template <class Visit>
void DapploEquation::forEachContributor(Visit&& visit) const
{
    // Clue indexes reported so far, in a scratch list kept between calls so
    // that the walk does not allocate once it has warmed up.
    std::vector<int>& seen = contributorScratch();
    std::size_t base = seen.size();
    unsigned mark = nextWalkMark();
    auto onNode = [&](const DapploEquation& node) {
        int clue = node.clueIndex;
        if (clue == -1)
            return;
        for (std::size_t i = base; i < seen.size(); ++i)
            if (seen[i] == clue)
                return;
        seen.push_back(clue);
        visit(node);
    };
    walk(mark, onNode);
    seen.resize(base);
}
