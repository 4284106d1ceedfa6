/*
 * Solves a x = b for a symmetric positive definite matrix by Cholesky factorisation, for several
 * right-hand sides at once. The factor is built first in the function's own copy of a, then each
 * column of b is overwritten with its solution. Only the lower half of a is read, and b is
 * untouched when the result is false.
 */
#include "convert/palette_reduction/symmetric_solve.h"

#include <cmath>
#include <cstddef>

bool SolveSymmetricPositive(std::vector<double> a, std::vector<double>& b, int n, int columns) {
    auto at = [n](int row, int column) { return size_t(row) * size_t(n) + size_t(column); };
    // a = L L^T, L kept in the lower half of a.
    for (int j = 0; j < n; ++j) {
        double diagonal = a[at(j, j)];
        for (int k = 0; k < j; ++k) {
            diagonal -= a[at(j, k)] * a[at(j, k)];
        }
        // Written as a negation so that NaN fails too, before the square root and the divisions by
        // it.
        if (!(diagonal > 0)) {
            return false;
        }
        const double root = std::sqrt(diagonal);
        a[at(j, j)] = root;
        for (int i = j + 1; i < n; ++i) {
            double value = a[at(i, j)];
            for (int k = 0; k < j; ++k) {
                value -= a[at(i, k)] * a[at(j, k)];
            }
            // For rows (4, 2) and (2, 5) the factor's rows become (2, 0) and (1, 2).
            a[at(i, j)] = value / root;
        }
    }
    auto rhs = [columns](int row, int column) {
        return size_t(row) * size_t(columns) + size_t(column);
    };
    for (int c = 0; c < columns; ++c) {
        // L y = b, then L^T x = y.
        for (int i = 0; i < n; ++i) {
            double value = b[rhs(i, c)];
            for (int k = 0; k < i; ++k) {
                value -= a[at(i, k)] * b[rhs(k, c)];
            }
            b[rhs(i, c)] = value / a[at(i, i)];
        }
        // Runs from the last row up, since each unknown needs those below it; a[at(k, i)] reads
        // the lower half as the transpose.
        for (int i = n - 1; i >= 0; --i) {
            double value = b[rhs(i, c)];
            for (int k = i + 1; k < n; ++k) {
                value -= a[at(k, i)] * b[rhs(k, c)];
            }
            b[rhs(i, c)] = value / a[at(i, i)];
        }
    }
    return true;
}
