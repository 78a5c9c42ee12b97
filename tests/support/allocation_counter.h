// Counts every call of the global allocation functions in a test executable that links the
// counting replacements of operator new (library test_allocation_counter).
#pragma once

long allocationCount();
