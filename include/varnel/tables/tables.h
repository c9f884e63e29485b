// Compact lookup tables: the read-only formats in which all character data and mapping tables
// are stored, and their lookups. Every lookup is a stateless leaf function: no allocation, no
// exceptions, nothing written but its result parameter.
#pragma once

#include <varnel/tables/array_table.h>
#include <varnel/tables/chunk_table.h>
#include <varnel/tables/delta_table.h>
#include <varnel/tables/gap_table.h>
#include <varnel/tables/plane_table.h>
#include <varnel/tables/range_table.h>
#include <varnel/tables/sparse_table.h>
#include <varnel/tables/table_entries.h>
