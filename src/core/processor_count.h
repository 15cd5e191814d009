#pragma once
// The processor's logical cores, as the operating system counts them (at least 1): what a
// software rasterizer spreads its work over.
unsigned processorCount();
