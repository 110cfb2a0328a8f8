#pragma once
// The store closed (its EMS, memory and swap file given back) and the sample table empty, as at
// start-up; the installed listeners stay.
void resetstore();
