// The three owned slots of the proxy streams: what a proxy deletes when it is destroyed.
#pragma once

namespace varnel {

class VarnelBehavior;

namespace detail {

// Each slot keeps the first object recorded in it and ignores later ones. The objects are
// deleted through their virtual destructors in slot order, so an object placed with an
// allocator goes back to that allocator.
template <class First, class Second, class Second16>
class OwnedSlots {
  public:
    OwnedSlots() = default;
    OwnedSlots(const OwnedSlots&) = delete;
    OwnedSlots& operator=(const OwnedSlots&) = delete;

    ~OwnedSlots() { DeleteAll(); }

    // Deletes the owned objects now, in slot order, and empties the slots.
    void DeleteAll() {
        Delete(first_);
        Delete(second_);
        Delete(second16_);
    }

    void RecordFirst(First* object) { Record(first_, object); }
    void RecordSecond(Second* object) { Record(second_, object); }
    void RecordSecond16(Second16* object) { Record(second16_, object); }

    // Sinks only: finishes the owned objects in slot order, the front stage of a converter
    // first, so what it still owes reaches the later stage before that one finishes.
    void FinishAll() {
        if (first_ != nullptr) first_->Finish();
        if (second_ != nullptr) second_->Finish();
        if (second16_ != nullptr) second16_->Finish();
    }

    // Sources only: resets the owned objects in slot order.
    void ResetAll() {
        if (first_ != nullptr) first_->Reset();
        if (second_ != nullptr) second_->Reset();
        if (second16_ != nullptr) second16_->Reset();
    }

    void SetBehavior(VarnelBehavior* behavior) {
        if (first_ != nullptr) first_->SetBehavior(behavior);
        if (second_ != nullptr) second_->SetBehavior(behavior);
        if (second16_ != nullptr) second16_->SetBehavior(behavior);
    }

  private:
    // The slot is emptied before the object goes, so nothing that its destructor reaches can
    // see (or delete) it again.
    template <class T>
    static void Delete(T*& slot) {
        T* object = slot;
        slot = nullptr;
        delete object;
    }

    // An object already held in another slot is not recorded again: one object, one owner,
    // one deletion.
    template <class T>
    void Record(T*& slot, T* object) {
        if (slot != nullptr || object == nullptr || Holds(object)) return;
        slot = object;
    }

    template <class T>
    bool Holds(T* object) const {
        const void* whole = dynamic_cast<const void*>(object);
        return Same(first_, whole) || Same(second_, whole) || Same(second16_, whole);
    }

    template <class T>
    static bool Same(T* held, const void* whole) {
        return held != nullptr && dynamic_cast<const void*>(held) == whole;
    }

    First* first_ = nullptr;
    Second* second_ = nullptr;
    Second16* second16_ = nullptr;
};

}  // namespace detail
}  // namespace varnel
