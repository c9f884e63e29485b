// Umbrella header: everything public in the library.
#pragma once

#include <varnel/chardata/chardata.h>
#include <varnel/collation/collation.h>
#include <varnel/conversion/conversion.h>
#include <varnel/detect/detect.h>
#include <varnel/encoding/encoding.h>
#include <varnel/encodings/encodings.h>
#include <varnel/foundation/foundation.h>
#include <varnel/streams/streams.h>
#include <varnel/strings/strings.h>
#include <varnel/tables/tables.h>
#include <varnel/transforms/transforms.h>
#include <varnel/wide/wide.h>
