// Prints the stock of deals, one line each: "mode number: card card ...", bottom first,
// cards as rank and suit letter (13S, 1H). scripts/test-web-deals builds it natively and
// for WebAssembly (libc++, 32-bit) and compares the two outputs.
//   fennick_deal_numbers [FIRST LAST]   deals FIRST to LAST of every variant (1 to 300)
#include <cstdio>
#include <cstdlib>

#include "model/Deal.h"

int main(int argc, char** argv) {
    unsigned long first = 1, last = 300;
    if (argc == 3) {
        first = std::strtoul(argv[1], nullptr, 10);
        last = std::strtoul(argv[2], nullptr, 10);
    }
    if (!Deal::IsNumber(static_cast<long long>(first)) ||
        !Deal::IsNumber(static_cast<long long>(last)) || first > last) {
        std::fprintf(stderr, "usage: fennick_deal_numbers [FIRST LAST] (1 to %u)\n",
                     static_cast<unsigned>(Deal::MaxNumber));
        return 2;
    }
    for (int mode = 1; mode <= 3; ++mode)
        for (unsigned long n = first; n <= last; ++n) {
            Deal::Order stock;
            Deal::StockOf(mode, static_cast<std::uint32_t>(n), stock);
            std::printf("%d %lu:", mode, n);
            for (const DealCard& c : stock)
                std::printf(" %d%c", c.rank, "SHCD"[static_cast<int>(c.suit) & 3]);
            std::printf("\n");
        }
    return 0;
}
