// Filters that act on a compressed wavelet still image before it is decoded:
// they rescale the 16-bit quantisers of chosen bands in the segment words and
// change nothing else. Every read and write stays inside the given size.
#pragma once

// value 1..100 raises the luma quantisers by value percent.
void WaveContrastFilter(unsigned char* WaveImage, unsigned int WaveImageSize, int value);
// value 1..100 raises the chroma quantisers by value percent.
void WaveSaturationFilter(unsigned char* WaveImage, unsigned int WaveImageSize, int value);
// value 1..100 raises the quantisers of the finer bands for the output width
// by 2*value percent.
void WaveSharpenFilter(unsigned char* WaveImage, unsigned int WaveSize, int width, int height, int value);
