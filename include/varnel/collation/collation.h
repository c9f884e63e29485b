// Collation: comparators of 16-bit strings.
#pragma once

#include <varnel/collation/charwise_unicode_comparator.h>
#include <varnel/collation/unicode_comparator.h>
