/*
 * Builds the transition table of a machine that reads bytes. Bytes that behave alike in every
 * state share a class, and transitions_ holds one row per state with one entry per class, so an
 * entry is found at state * classCount_ + class. Changing the transition of some bytes first
 * splits the classes they share with others.
 */
#include <varnel/encodings/hz_encoding.h>

#include <algorithm>

namespace varnel {

// One entry per state, because all bytes begin in a single class.
ByteStateMachine::ByteStateMachine(uint16_t states, Transition initial)
    : stateCount_(states), transitions_(states, initial) {}

ByteStateMachine::~ByteStateMachine() = default;

// Appends a row at the end, so existing state numbers stay valid. The old count is the new state's
// number.
uint16_t ByteStateMachine::AddState(Transition transition) {
    transitions_.insert(transitions_.end(), classCount_, transition);
    return stateCount_++;
}

void ByteStateMachine::SetAllTransitions(uint16_t state, uint32_t action, uint16_t next) {
    // Fills the whole row, so no class needs splitting.
    std::fill(transitions_.begin() + state * classCount_,
              transitions_.begin() + (state + 1) * classCount_, Transition{action, next});
}

// A new class with the transitions of `cls` in every state; returns its number.
uint16_t ByteStateMachine::SplitClass(uint16_t cls) {
    // Widening the rows moves every entry but those of the first, so the table is rebuilt: 2
    // states with 3 classes go from 6 entries to 8.
    std::vector<Transition> grown;
    grown.reserve(static_cast<std::size_t>(stateCount_) * (classCount_ + 1));
    for (uint16_t state = 0; state < stateCount_; ++state) {
        const auto row = transitions_.begin() + state * classCount_;
        grown.insert(grown.end(), row, row + classCount_);
        grown.push_back(row[cls]);
    }
    transitions_ = std::move(grown);
    return classCount_++;
}

void ByteStateMachine::AddTransitions(uint16_t state, const unsigned char* bytes, uint32_t count,
                                      uint32_t action, uint16_t next) {
    bool listed[256] = {};
    for (uint32_t i = 0; i < count; ++i)
        listed[bytes[i]] = true;
    // A class that holds both listed and unlisted bytes gives its listed ones a class of
    // their own, which starts with the same transitions everywhere.
    for (uint16_t cls = 0; cls < classCount_; ++cls) {
        bool hasListed = false;
        bool hasOther = false;
        for (int byte = 0; byte < 256; ++byte) {
            if (classOf_[byte] != cls) continue;
            (listed[byte] ? hasListed : hasOther) = true;
        }
        if (!hasListed || !hasOther) continue;
        const uint16_t split = SplitClass(cls);
        for (int byte = 0; byte < 256; ++byte)
            if (classOf_[byte] == cls && listed[byte]) classOf_[byte] = split;
    }
    // Each class is now wholly listed or wholly unlisted, so these writes cannot change an
    // unlisted byte. Bytes sharing a class just write the same entry again.
    for (uint32_t i = 0; i < count; ++i)
        transitions_[state * classCount_ + classOf_[bytes[i]]] = Transition{action, next};
}

void ByteStateMachine::SetTransition(uint16_t state, unsigned char byte, uint32_t action,
                                     uint16_t next) {
    AddTransitions(state, &byte, 1, action, next);
}

void ByteStateMachine::SetTransitionRange(uint16_t state, unsigned char first, unsigned char last,
                                          uint32_t action, uint16_t next) {
    unsigned char bytes[256];
    uint32_t count = 0;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never pass a
    // last of 255. With first above last the list is empty and nothing changes.
    for (int byte = first; byte <= last; ++byte)
        bytes[count++] = static_cast<unsigned char>(byte);
    AddTransitions(state, bytes, count, action, next);
}

}  // namespace varnel
