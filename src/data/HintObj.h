#pragma once
// One suggested move: the run of column From onto column To.
struct HintObj {
    int From = 0;
    int To = 0;

    HintObj() = default;
    HintObj(int from, int to) : From(from), To(to) {}
    bool operator==(const HintObj&) const = default;
};
