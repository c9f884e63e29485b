// The 16-bit wide-character runtime: formatted output and input, string and memory
// functions, numeric conversion and time formatting on zero-terminated 16-bit text.
#pragma once

#include <varnel/wide/formatted_input.h>
#include <varnel/wide/formatted_output.h>
#include <varnel/wide/numeric_conversion.h>
#include <varnel/wide/time_format.h>
#include <varnel/wide/wide_strings.h>
