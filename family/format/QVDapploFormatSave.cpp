/*
 * Keeps the player's cell values as a grid beside the generic save header and moves both to and
 * from XML. A flag notes whether the last read reached a solution element. It separates a saved
 * grid without rows, counted as 0, from no saved grid, counted as -1.
 */
#include "family/format/QVDapploFormatSave.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "QVDapploFormatSave";
}

QVDapploFormatSave::QVDapploFormatSave() : solution_(QVGenFormatGrid::create()) {}

QVDapploFormatSave* QVDapploFormatSave::create() { return engine::autoreleased(new QVDapploFormatSave()); }

QVGenFormatGrid* QVDapploFormatSave::getSolution() const { return solution_; }

void QVDapploFormatSave::setSolution(QVGenFormatGrid* solution)
{
    if (solution)
        solution_ = solution;
}

bool QVDapploFormatSave::fromXML(pugi::xml_node node, engine::String** error)
{
    // Cleared first, so that a second read that finds no grid does not report the earlier one's
    // rows.
    isSolutionRead_ = false;
    if (!node)
        return true;
    if (!QVGenFormatSave::fromXML(node, error))
        return false;
    // In pugixml a child of a missing node is itself a null node, so an absent data element ends
    // in the same error.
    pugi::xml_node solution = node.child("data").child("solution");
    if (!solution)
        return formatMissing(error, kSource, "fromXML", "solution");
    isSolutionRead_ = true;
    return solution_->fromXML(solution, error);
}

int QVDapploFormatSave::getSavedRowsCount() const { return isSolutionRead_ ? solution_->getRows()->count() : -1; }

bool QVDapploFormatSave::toXML(pugi::xml_node node) const
{
    QVGenFormatSave::toXML(node);
    solution_->toXML(node.append_child("data").append_child("solution"));
    return true;
}
