#include <varnel/foundation/thread_state.h>

#include <atomic>
#include <new>

namespace varnel {
namespace detail {
namespace {

std::atomic<int32_t> gLiveCells{0};

// Frees the thread's cell when the thread ends, which is when the library would otherwise
// see the thread detach.
struct TokenCellHolder {
    ky_wchar** cell = nullptr;
    TokenCellHolder() = default;
    TokenCellHolder(const TokenCellHolder&) = delete;
    TokenCellHolder& operator=(const TokenCellHolder&) = delete;
    ~TokenCellHolder() {
        if (cell == nullptr) return;
        delete cell;
        cell = nullptr;
        --gLiveCells;
    }
};

thread_local TokenCellHolder tTokenCell;

}  // namespace

ky_wchar** ThreadTokenCell() {
    if (tTokenCell.cell != nullptr) return tTokenCell.cell;
    tTokenCell.cell = new (std::nothrow) ky_wchar*(nullptr);
    if (tTokenCell.cell != nullptr) ++gLiveCells;
    return tTokenCell.cell;
}

ky_wchar** ExistingThreadTokenCell() {
    return tTokenCell.cell;
}

int32_t LiveThreadTokenCells() {
    return gLiveCells;
}

}  // namespace detail
}  // namespace varnel
