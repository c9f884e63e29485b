// Character database: categories, scripts and widths of the Unicode 2.0 codes.
#pragma once

#include <varnel/chardata/character_enums.h>
#include <varnel/chardata/character_tables.h>
