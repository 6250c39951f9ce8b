// Clearing the upper halves of the vector registers before SSE-encoded code runs.
//
// On processors with 256-bit AES (VAES), Qt's string hashing (qHashBits with a seed, used by every QHash
// and QSet and by the font caches) runs a 256-bit AVX routine that returns without VZEROUPPER. Until some
// later code clears it, the upper state stays dirty, and every SSE-encoded instruction after it (our
// maths, compiled for plain x86-64, glibc's scalar routines and Qt's own SSE2 drawing code) pays a
// transition penalty: the same arithmetic ran 15 to 35 times slower once a QApplication existed.
// Calling this at the entry of hot work costs a nanosecond and removes the penalty; on processors
// without AVX there is no upper state and it does nothing.
#pragma once

void ClearUpperVectorState();
