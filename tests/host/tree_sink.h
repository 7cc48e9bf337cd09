// A view sink for host tests that keeps the trees it is asked to build: items with their parent,
// their place among their siblings and their text, as a tree control would; and counts the calls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/view.h"

namespace sextant {

// Records each tree as a control would show it, in maps that the add and delete calls keep in
// step. The roots and children lists hold handles in display order, while texts and parents live
// in items. Handles count up from 100 across all trees and are never given out twice, which leaves
// 0 free to mean "no parent". The counters go up even when the item named in a call is unknown.
class TreeSink : public ViewSink {
public:
    struct Item {
        TVHANDLE parent = 0;
        std::string text;
        std::vector<TVHANDLE> children;
    };

    std::map<TVHANDLE, Item> items;
    std::map<int, std::vector<TVHANDLE>> roots;  // by tree
    std::map<TVHANDLE, int> tree_of;
    int adds = 0, texts = 0, deletes = 0, redraws = 0;

    TVHANDLE tree_add(Tree tree, TVHANDLE parent, TVHANDLE after, const std::string& text) override {
        ++adds;
        const TVHANDLE item = next_++;
        // The reference stays good through the writes to items below, since adding to a std::map
        // moves no existing element.
        std::vector<TVHANDLE>& level = parent == 0 ? roots[int(tree)] : items[parent].children;
        auto at = level.end();
        if (after == TREE_FIRST) {
            at = level.begin();
        } else if (after != TREE_LAST) {
            auto found = std::find(level.begin(), level.end(), after);
            // With siblings 100 and 101 and after = 100, the new item goes between them; an
            // unknown handle leaves it at the end.
            if (found != level.end()) at = found + 1;
        }
        level.insert(at, item);
        items[item] = Item{parent, text, {}};
        tree_of[item] = int(tree);
        return item;
    }
    bool tree_delete(Tree tree, TVHANDLE item) override {
        ++deletes;
        auto found = items.find(item);
        if (found == items.end()) return false;
        std::vector<TVHANDLE>& level =
            found->second.parent == 0 ? roots[int(tree)] : items[found->second.parent].children;
        // The handle leaves its siblings' list while found still gives the parent. A root item is
        // looked up under the tree passed in, so that must be the tree it was added to.
        level.erase(std::remove(level.begin(), level.end(), item), level.end());
        erase(item);
        return true;
    }
    void tree_set_text(Tree, TVHANDLE item, const std::string& text) override {
        ++texts;
        auto found = items.find(item);
        if (found != items.end()) found->second.text = text;
    }
    void tree_redraw(Tree) override { ++redraws; }

    const std::string& text(TVHANDLE item) { return items[item].text; }
    std::vector<std::string> root_texts(Tree tree) {
        std::vector<std::string> out;
        for (TVHANDLE r : roots[int(tree)]) out.push_back(items[r].text);
        return out;
    }
    // The tree as indented lines (4 blanks per level), depth first: what a listing shows.
    std::vector<std::string> lines(Tree tree) {
        std::vector<std::string> out;
        for (TVHANDLE r : roots[int(tree)]) walk(r, 0, out);
        return out;
    }
    std::vector<std::string> lines_below(TVHANDLE item) {
        std::vector<std::string> out;
        walk(item, 0, out);
        return out;
    }

private:
    void walk(TVHANDLE item, int level, std::vector<std::string>& out) {
        out.push_back(std::string(4 * level, ' ') + items[item].text);
        for (TVHANDLE c : items[item].children) walk(c, level + 1, out);
    }
    void erase(TVHANDLE item) {
        // A child erases its own entry but not its place in this list, so the loop stays valid.
        for (TVHANDLE c : items[item].children) erase(c);
        items.erase(item);
        tree_of.erase(item);
    }
    TVHANDLE next_ = 100;
};

}  // namespace sextant
