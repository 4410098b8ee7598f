// SPDX-License-Identifier: MIT
// A slow table of cases spread over several processes that CTest runs side
// by side (dc_add_test's PARTS): with DC_TEST_PART set to "k/n", a table
// keeps its rows k, k + n, k + 2n... counted from 1; without it, every row.
#pragma once

// Whether the table's row (counted from 0, in the order the rows are made)
// is this process's.
bool rowInThisPart(int row);
