// Strings: the copy-on-write 8-bit and 16-bit string classes.
#pragma once

#include <varnel/strings/ky_string.h>
#include <varnel/strings/ky_wstring.h>
#include <varnel/strings/same_ignoring_case.h>
