#include "frontend/ui/cell_order.h"

#include <utility>

namespace {

// A 32-bit linear congruential generator with a fixed seed, so that every run dissolves
// alike; only its high bits are used, as its low bits repeat quickly.
class ShuffleNumbers {
  public:
    constexpr std::uint32_t below(std::uint32_t limit)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 16) % limit;
    }

  private:
    std::uint32_t state_ = 20011;
};

// The screen's cells row by row, shuffled once.
constexpr CellOrder shuffled_cells()
{
    CellOrder order{};
    for (int cell = 0; cell < screen_cells; ++cell)
        order[cell] = {static_cast<std::uint8_t>(cell / screen_columns),
                       static_cast<std::uint8_t>(cell % screen_columns)};
    ShuffleNumbers numbers;
    for (std::uint32_t last = screen_cells - 1; last > 0; --last)
        std::swap(order[last], order[numbers.below(last + 1)]);
    return order;
}

constexpr CellOrder cell_order = shuffled_cells();

} // namespace

const CellOrder& dissolve_cell_order()
{
    return cell_order;
}
