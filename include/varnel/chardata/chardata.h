// Character database: categories, scripts and widths of the Unicode 2.0 codes, the character
// tests built on them and the registry of named tests.
#pragma once

#include <varnel/chardata/character_property.h>
#include <varnel/chardata/character_script.h>
#include <varnel/chardata/character_tables.h>
#include <varnel/chardata/character_test.h>
#include <varnel/chardata/classification.h>
#include <varnel/chardata/named_character_tests.h>
#include <varnel/tables/character_enums.h>
