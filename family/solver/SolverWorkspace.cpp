/*
 * Starts without tables and frees those made through their deleters.
 */
#include "family/solver/SolverWorkspace.h"

SolverWorkspace::SolverWorkspace() = default;

SolverWorkspace::~SolverWorkspace() = default;
