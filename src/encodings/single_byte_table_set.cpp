/*
 * Looks up a single byte or a single UTF-16 unit in a table whose storage layout is chosen at run
 * time. Both directions switch on the table's kind, pass its fields to the matching lookup
 * template and return that lookup's answer unchanged. They accept different sets of layouts, and a
 * kind that the direction does not accept answers false without writing the result.
 */
#include "encodings/single_byte_table_set.h"

#include <varnel/tables/array_table.h>
#include <varnel/tables/delta_table.h>
#include <varnel/tables/gap_table.h>
#include <varnel/tables/plane_table.h>
#include <varnel/tables/range_table.h>

namespace varnel {
namespace detail {

bool DecodeByTable(const SingleByteDecodeTable& table, uint8_t byte, ky_wchar& result) {
    switch (table.kind) {
        case ByteTableKind::kDelta:
            return DeltaTableLookup(table.chunks, table.chunkCount, byte, result);
        case ByteTableKind::kGap:
            return GapTableLookup(table.chunks, table.chunkCount, table.unmapped, 0, table.length,
                                  table.elements, byte, result);
        case ByteTableKind::kPlane:
            return PlaneTableLookup(table.unmapped, table.elements, int32_t{byte}, result);
        // A decode table of either kind gives false for every byte. Spelling the kinds out instead
        // of using a default lets a compiler that checks enum switches report a newly added kind.
        case ByteTableKind::kRange:
        case ByteTableKind::kArray:
            break;
    }
    return false;
}

bool EncodeByTable(const SingleByteEncodeTable& table, ky_wchar unit, uint32_t& result) {
    switch (table.kind) {
        case ByteTableKind::kDelta:
            return DeltaTableLookup(table.chunks, table.chunkCount, unit, result);
        case ByteTableKind::kGap:
            return GapTableLookup(table.chunks, table.chunkCount, table.sentinel, 0, table.length,
                                  table.elements, unit, result);
        case ByteTableKind::kRange:
            return RangeTableLookup(table.sentinel, table.base, table.length, table.elements, unit,
                                    result);
        case ByteTableKind::kArray:
            return ArrayTableLookup(table.sentinel, static_cast<uint32_t>(table.length),
                                    table.elements, unit, result);
        // The plane layout is looked up only when decoding, so here it falls through to false.
        case ByteTableKind::kPlane:
            break;
    }
    return false;
}

}  // namespace detail
}  // namespace varnel
