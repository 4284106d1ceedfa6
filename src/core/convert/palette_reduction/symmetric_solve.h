// Dense linear systems with a symmetric positive definite matrix, solved by Cholesky
// decomposition: what the least-squares palette of a dithered picture needs (a few hundred
// unknowns at most).
#pragma once

#include <vector>

// Solves a x = b in place of b: `a` is n x n (row by row, only its lower half is read), b holds
// `columns` right-hand sides as n rows of `columns` values. False, with b unspecified, when `a`
// is not positive definite.
bool SolveSymmetricPositive(std::vector<double> a, std::vector<double>& b, int n, int columns);
