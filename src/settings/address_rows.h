#pragma once

class Fields;

// Shows the per-tone urgent-call boxes and their column labels while
// `method28a` is checked, the single urgent-call tone selector otherwise.
// Only visibility changes.
void Method28aClick(Fields& f);
