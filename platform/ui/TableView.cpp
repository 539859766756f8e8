#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/core.h>

#include "platform/foundation/Log.h"
#include "platform/ui/Event.h"
#include "platform/ui/Label.h"
#include "platform/ui/WaitToShow.h"

namespace ui {

namespace {

constexpr const char* logCategory = "TableView";
constexpr double plainTitleHeight = 28;
constexpr double groupedTitleHeight = 38;
constexpr double groupedGap = 18;
// Growing heights may reveal more rows, whose measuring may grow heights again; a bound stops
// a cell whose height depends on its position from looping.
constexpr int maxTilePasses = 6;

}  // namespace

TableView::TableView(Passkey key, TableViewStyle style) : ScrollView(key), style_(style) {}
TableView::TableView(Passkey key, Rect frame, TableViewStyle style) : ScrollView(key, frame), style_(style) {}
TableView::~TableView() = default;

void TableView::didInit() {
  ScrollView::didInit();
  setBackgroundColor(style_ == TableViewStyle::plain ? Color::white() : Color::rgb(242, 242, 247));
  setAlwaysBounceVertical(true);
  setShowsHorizontalScrollIndicator(false);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> d) {
  dataSource_ = std::move(d);
  reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
  tableDelegate_ = d;
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d));
  reloadData();
}

void TableView::setRowHeight(double h) {
  rowHeight_ = h;
  reloadHeights();
}

void TableView::setEstimatedRowHeight(double h) {
  estimatedRowHeight_ = h;
  reloadHeights();
}

void TableView::setSectionHeaderHeight(double h) {
  sectionHeaderHeight_ = h;
  reloadHeights();
}

void TableView::setSectionFooterHeight(double h) {
  sectionFooterHeight_ = h;
  reloadHeights();
}

// ---- Reuse ----

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  auto& pool = pool_[identifier];
  if (!pool.empty()) {
    auto cell = std::move(pool.back());
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto f = factories_.find(identifier);
  if (f == factories_.end()) return nullptr;
  auto cell = f->second();
  if (!cell) return nullptr;
  if (cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
  ++cellsCreated_;
  return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, IndexPath indexPath) {
  if (auto cell = dequeueReusableCell(identifier)) return cell;
  foundation::logError(logCategory, "no cell registered for identifier \"{}\" (row {} of section {})", identifier,
                       indexPath.row, indexPath.section);
  ++cellsCreated_;
  return View::make<TableViewCell>(TableViewCellStyle::defaultStyle, identifier);
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell, IndexPath p) {
  if (highlighted_ == p) highlighted_.reset();
  cell->removeFromSuperview();
  if (auto d = tableDelegate_.lock()) d->didEndDisplaying(*this, *cell, p);
  pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::dropAllCells() {
  auto cells = std::move(cells_);
  cells_.clear();
  for (auto& [p, cell] : cells) enqueue(cell, p);
  for (auto& [key, v] : supplements_) v->removeFromSuperview();
  supplements_.clear();
}

// ---- Loading ----

void TableView::reloadData() {
  needsReload_ = true;
  setNeedsLayout();
}

void TableView::ensureLoaded() {
  if (needsReload_) loadAll();
}

void TableView::loadAll() {
  if (tiling_) {
    // Asked from inside tile() (a cell's layout ran a layout pass that reloads, or a delegate
    // reloads while a cell shows): the cells being walked stay; tile() asks for the layout
    // that reloads once it is done.
    needsReload_ = true;
    return;
  }
  needsReload_ = false;
  dropAllCells();
  selected_.clear();
  highlighted_.reset();
  sections_.clear();
  auto ds = dataSource_.lock();
  int n = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
  sections_.reserve(n);
  for (int s = 0; s < n; ++s) sections_.push_back(loadSection(s));
  recomputeTops();
  laidOutWidth_ = bounds().width();
  tile();
}

void TableView::reloadHeights() {
  if (needsReload_) return;
  if (tiling_) {
    laidOutWidth_ = -1;  // the layout tile() asks for measures again
    return;
  }
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) sections_[s] = loadSection(s, sections_[s].rows);
  recomputeTops();
  tile();
}

TableView::Section TableView::loadSection(int section, int rows) {
  Section s;
  if (rows < 0) {
    auto ds = dataSource_.lock();
    rows = ds ? std::max(0, ds->numberOfRows(*this, section)) : 0;
  }
  s.rows = rows;
  s.heights.resize(rows);
  s.measured.assign(rows, 1);
  // One look at the delegate for the whole section (a long list pays per row otherwise); only
  // a row to measure now takes the full path.
  auto delegate = tableDelegate_.lock();
  for (int r = 0; r < rows; ++r) {
    double h = rowHeight_;
    if (delegate)
      if (auto given = delegate->heightForRow(*this, {section, r})) h = *given;
    if (h >= 0) {
      s.heights[r] = h;
    } else if (estimatedRowHeight_ > 0) {
      s.heights[r] = estimatedRowHeight_;
      s.measured[r] = 0;
    } else {
      bool automatic = false;
      s.heights[r] = resolveRowHeight({section, r}, automatic);
      if (automatic) s.measured[r] = 0;
    }
  }
  s.headerHeight = headerHeightFor(section);
  s.footerHeight = footerHeightFor(section);
  recomputeRowTops(s);
  return s;
}

double TableView::resolveRowHeight(IndexPath p, bool& automatic) {
  automatic = false;
  double h = rowHeight_;
  if (auto d = tableDelegate_.lock())
    if (auto given = d->heightForRow(*this, p)) h = *given;
  if (h >= 0) return h;
  automatic = true;
  if (estimatedRowHeight_ > 0) return estimatedRowHeight_;
  // No estimate: measure now, with a cell that then waits in the pool for its row.
  auto cell = makeCell(p);
  if (!cell) return 0;
  double width = bounds().width();
  cell->setFrame({0, 0, width, cell->frame().height()});
  double measuredHeight = std::max(0.0, cell->fittingHeight(width));
  pool_[cell->reuseIdentifier()].push_back(cell);
  automatic = false;  // measured already
  return measuredHeight;
}

double TableView::headerHeightFor(int section) {
  if (auto d = tableDelegate_.lock())
    if (auto h = d->heightForHeader(*this, section); h && *h >= 0) return *h;
  if (sectionHeaderHeight_ >= 0) return sectionHeaderHeight_;
  bool titled = false;
  if (auto ds = dataSource_.lock()) titled = ds->titleForHeader(*this, section).has_value();
  bool grouped = style_ != TableViewStyle::plain;
  if (titled) return grouped ? groupedTitleHeight : plainTitleHeight;
  if (auto d = tableDelegate_.lock())
    if (auto v = d->viewForHeader(*this, section)) {
      supplements_[{SupplementKind::header, section}] = v;
      double h = v->frame().height();
      return h > 0 ? h : std::ceil(v->systemLayoutSizeFitting({bounds().width(), 0}).height);
    }
  return grouped ? groupedGap : 0;
}

double TableView::footerHeightFor(int section) {
  if (auto d = tableDelegate_.lock())
    if (auto h = d->heightForFooter(*this, section); h && *h >= 0) return *h;
  if (sectionFooterHeight_ >= 0) return sectionFooterHeight_;
  bool titled = false;
  if (auto ds = dataSource_.lock()) titled = ds->titleForFooter(*this, section).has_value();
  bool grouped = style_ != TableViewStyle::plain;
  if (titled) return grouped ? groupedTitleHeight : plainTitleHeight;
  if (auto d = tableDelegate_.lock())
    if (auto v = d->viewForFooter(*this, section)) {
      supplements_[{SupplementKind::footer, section}] = v;
      double h = v->frame().height();
      return h > 0 ? h : std::ceil(v->systemLayoutSizeFitting({bounds().width(), 0}).height);
    }
  return grouped ? groupedGap : 0;
}

void TableView::recomputeRowTops(Section& s) {
  s.rowTops.resize(s.rows + 1);
  double y = 0;
  for (int r = 0; r < s.rows; ++r) {
    s.rowTops[r] = y;
    y += s.heights[r];
  }
  s.rowTops[s.rows] = y;
}

double TableView::contentTop() const { return tableHeaderView_ ? tableHeaderView_->frame().height() : 0; }

void TableView::recomputeTops() {
  double y = contentTop();
  for (auto& s : sections_) {
    s.top = y;
    y = s.bottom();
  }
  updateContentSize();
}

void TableView::updateContentSize() {
  double y = sections_.empty() ? contentTop() : sections_.back().bottom();
  if (tableFooterView_) y += tableFooterView_->frame().height();
  setContentSize({bounds().width(), y});
}

// Unseen and not loaded, the counts come from the data source: loading the heights waits for
// the list to show.
int TableView::numberOfSections() {
  if (needsReload_ && !isShownInWindow(*this)) {
    auto ds = dataSource_.lock();
    return ds ? std::max(0, ds->numberOfSections(*this)) : 0;
  }
  ensureLoaded();
  return static_cast<int>(sections_.size());
}

int TableView::numberOfRows(int section) {
  if (needsReload_ && !isShownInWindow(*this)) {
    auto ds = dataSource_.lock();
    return ds && section >= 0 && section < std::max(0, ds->numberOfSections(*this))
               ? std::max(0, ds->numberOfRows(*this, section))
               : 0;
  }
  ensureLoaded();
  return section >= 0 && section < static_cast<int>(sections_.size()) ? sections_[section].rows : 0;
}

// ---- Geometry ----

Rect TableView::rectForSection(int section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
  const auto& s = sections_[section];
  return {0, s.top, bounds().width(), s.bottom() - s.top};
}

Rect TableView::rectForRow(IndexPath p) {
  ensureLoaded();
  if (p.section < 0 || p.section >= static_cast<int>(sections_.size())) return {};
  const auto& s = sections_[p.section];
  if (p.row < 0 || p.row >= s.rows) return {};
  return {0, s.top + s.headerHeight + s.rowTops[p.row], bounds().width(), s.heights[p.row]};
}

Rect TableView::rectForHeader(int section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
  const auto& s = sections_[section];
  return {0, s.top, bounds().width(), s.headerHeight};
}

Rect TableView::rectForFooter(int section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
  const auto& s = sections_[section];
  return {0, s.bottom() - s.footerHeight, bounds().width(), s.footerHeight};
}

std::pair<int, int> TableView::rowRange(const Section& s, double y0, double y1) const {
  // Rows [first, last) overlapping [y0, y1), y relative to the rows' start.
  auto begin = s.rowTops.begin(), end = s.rowTops.begin() + s.rows;
  int first = static_cast<int>(std::upper_bound(begin, end, y0) - begin) - 1;
  first = std::max(0, first);
  while (first < s.rows && s.rowTops[first] + s.heights[first] <= y0) ++first;  // zero heights
  int last = static_cast<int>(std::lower_bound(begin, end, y1) - begin);
  return {first, std::max(first, last)};
}

std::vector<IndexPath> TableView::indexPathsForRows(Rect r) {
  ensureLoaded();
  std::vector<IndexPath> out;
  if (r.size.height <= 0) return out;
  auto it = std::upper_bound(sections_.begin(), sections_.end(), r.minY(),
                             [](double y, const Section& s) { return y < s.bottom(); });
  for (int si = static_cast<int>(it - sections_.begin()); si < static_cast<int>(sections_.size()); ++si) {
    const auto& s = sections_[si];
    if (s.top >= r.maxY()) break;
    double rowsTop = s.top + s.headerHeight;
    auto [first, last] = rowRange(s, r.minY() - rowsTop, r.maxY() - rowsTop);
    for (int row = first; row < last; ++row)
      if (s.heights[row] > 0) out.push_back({si, row});
  }
  return out;
}

std::optional<IndexPath> TableView::indexPathForRow(Point p) {
  auto paths = indexPathsForRows({0, p.y, bounds().width(), 0.001});
  if (paths.empty() || p.x < 0 || p.x >= bounds().width()) return std::nullopt;
  return paths.front();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (const auto& [p, c] : cells_)
    if (c.get() == &cell) return p;
  return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellAt(IndexPath p) const {
  auto it = cells_.find(p);
  return it == cells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  ensureLoaded();
  std::vector<std::shared_ptr<TableViewCell>> out;
  Rect visible = bounds();
  for (const auto& [p, c] : cells_)
    if (c->frame().intersects(visible)) out.push_back(c);
  return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  ensureLoaded();
  std::vector<IndexPath> out;
  Rect visible = bounds();
  for (const auto& [p, c] : cells_)
    if (c->frame().intersects(visible)) out.push_back(p);
  return out;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath p) {
  ensureLoaded();
  return cellAt(p);
}

std::shared_ptr<View> TableView::headerView(int section) {
  ensureLoaded();
  auto it = supplements_.find({SupplementKind::header, section});
  return it == supplements_.end() || !it->second->superview() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerView(int section) {
  ensureLoaded();
  auto it = supplements_.find({SupplementKind::footer, section});
  return it == supplements_.end() || !it->second->superview() ? nullptr : it->second;
}

void TableView::scrollToRow(IndexPath p, TableViewScrollPosition position, bool animated) {
  if (!isShownInWindow(*this)) {
    // Heights and size are known once the list shows; the latest request is kept until then.
    pendingScroll_ = std::make_pair(p, position);
    layoutWhenShown(*this);
    return;
  }
  ensureLoaded();
  Rect r = rectForRow(p);
  if (r.size.width == 0 && r.size.height == 0 && rectForSection(p.section).isEmpty()) {
    foundation::logError(logCategory, "scrollToRow: no row {} in section {}", p.row, p.section);
    return;
  }
  double h = bounds().height();
  EdgeInsets inset = adjustedContentInset();
  Point target = contentOffset();
  switch (position) {
    case TableViewScrollPosition::none:
      scrollRectToVisible(r, animated);
      return;
    case TableViewScrollPosition::top:
      target.y = r.minY() - inset.top;
      break;
    case TableViewScrollPosition::middle:
      target.y = r.midY() - h / 2;
      break;
    case TableViewScrollPosition::bottom:
      target.y = r.maxY() - h + inset.bottom;
      break;
  }
  setContentOffset(clampedOffset(target), animated);
}

void TableView::scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated) {
  if (auto p = indexPathForSelectedRow()) scrollToRow(*p, position, animated);
}

// ---- Tiling ----

std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath p) {
  auto ds = dataSource_.lock();
  if (!ds) return nullptr;
  auto cell = ds->cellForRow(*this, p);
  if (!cell) {
    foundation::logError(logCategory, "the data source returned no cell for row {} of section {}", p.row, p.section);
    cell = View::make<TableViewCell>();
    ++cellsCreated_;
  }
  return cell;
}

void TableView::configureCell(TableViewCell& cell, IndexPath p) {
  bool last = p.row == sections_[p.section].rows - 1;
  bool separator = separatorStyle_ == TableViewSeparatorStyle::singleLine && !(last && style_ != TableViewStyle::plain);
  cell.setSeparator(separator, separatorColor_);
  if (separatorInset_) cell.setSeparatorInset(*separatorInset_);
  cell.setSelected(selected_.count(p) > 0, false);
}

bool TableView::measureIfNeeded(IndexPath p, TableViewCell& cell) {
  auto& s = sections_[p.section];
  if (s.measured[p.row]) return false;
  s.measured[p.row] = 1;
  double width = bounds().width();
  cell.setFrame({0, 0, width, s.heights[p.row]});
  double h = std::max(0.0, cell.fittingHeight(width));
  if (h == s.heights[p.row]) return false;
  s.heights[p.row] = h;
  return true;
}

void TableView::tile() {
  if (tiling_ || needsReload_) return;
  // Cells are made for what someone can see: an unseen list tiles once it shows.
  if (!isShownInWindow(*this)) {
    layoutWhenShown(*this);
    return;
  }
  tiling_ = true;
  if (dataSource_.expired() && !sections_.empty()) {
    // The data source went away: show nothing rather than cells of rows nobody backs.
    dropAllCells();
    sections_.clear();
    selected_.clear();
    recomputeTops();
  }
  auto delegate = tableDelegate_.lock();
  Rect area = bounds();
  area.origin.y -= overscan;
  area.size.height += 2 * overscan;
  for (int pass = 0; pass < maxTilePasses; ++pass) {
    std::vector<IndexPath> wanted = indexPathsForRows(area);
    std::set<IndexPath> wantedSet(wanted.begin(), wanted.end());
    // Taken out first, then handed to the pool: the delegate hears of each with the map whole.
    std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> gone;
    for (auto it = cells_.begin(); it != cells_.end();) {
      if (wantedSet.count(it->first)) {
        ++it;
      } else {
        gone.emplace_back(it->first, it->second);
        it = cells_.erase(it);
      }
    }
    for (auto& [p, cell] : gone) enqueue(cell, p);
    std::set<int> grown;
    for (IndexPath p : wanted) {
      if (needsReload_) break;  // a reload asked meanwhile: the rows are no longer these
      if (auto it = cells_.find(p); it != cells_.end()) {
        // Heights dropped by a width change are measured again on the cell in place.
        if (measureIfNeeded(p, *it->second)) grown.insert(p.section);
        continue;
      }
      auto cell = makeCell(p);
      if (!cell) break;
      if (measureIfNeeded(p, *cell)) grown.insert(p.section);
      configureCell(*cell, p);
      cells_[p] = cell;
      cell->setFrame(rectForRow(p));
      insertContentSubview(cell);
      if (delegate) delegate->willDisplay(*this, *cell, p);
    }
    if (grown.empty()) break;
    for (int s : grown) recomputeRowTops(sections_[s]);
    recomputeTops();
  }
  // A cell's layout outside a layout pass lays out the whole window, which may reach this
  // table again; reloads and updates asked meanwhile wait until tiling_ is clear, so the map
  // stays as it is under the walk.
  for (auto& [p, cell] : cells_) {
    cell->setFrame(rectForRow(p));
    // Inside a layout pass this returns at once and the pass lays the cell out.
    if (cell->needsLayout()) cell->layoutIfNeeded();
  }
  tileSupplements(area);
  if (backgroundView_) backgroundView_->setFrame(bounds());
  tiling_ = false;
  // What was asked while the cells were walked (a reload, an update, new heights).
  if (needsReload_ || laidOutWidth_ < 0) setNeedsLayout();
}

std::shared_ptr<View> TableView::makeSupplement(SupplementKind kind, int section) {
  auto key = std::make_pair(kind, section);
  if (auto it = supplements_.find(key); it != supplements_.end()) return it->second;
  std::shared_ptr<View> v;
  auto d = tableDelegate_.lock();
  if (d) v = kind == SupplementKind::header ? d->viewForHeader(*this, section) : d->viewForFooter(*this, section);
  if (!v) {
    std::optional<std::string> title;
    if (auto ds = dataSource_.lock())
      title = kind == SupplementKind::header ? ds->titleForHeader(*this, section) : ds->titleForFooter(*this, section);
    if (!title) return nullptr;
    v = View::make<View>();
    if (style_ == TableViewStyle::plain) v->setBackgroundColor(Color::rgb(247, 247, 247));
    auto label = View::make<Label>();
    label->setText(*title);
    label->setFont(style_ == TableViewStyle::plain ? Font::bold(15) : Font::system(13));
    if (style_ != TableViewStyle::plain) label->setTextColor(Color::gray());
    label->setAccessibilityIdentifier(kind == SupplementKind::header ? "headerTitle" : "footerTitle");
    v->addSubview(label);
  }
  supplements_[key] = v;
  return v;
}

void TableView::tileSupplements(const Rect& area) {
  for (int si = 0; si < static_cast<int>(sections_.size()); ++si) {
    for (auto kind : {SupplementKind::header, SupplementKind::footer}) {
      Rect r = kind == SupplementKind::header ? rectForHeader(si) : rectForFooter(si);
      auto key = std::make_pair(kind, si);
      bool show = r.height() > 0 && r.intersects(area);
      if (!show) {
        if (auto it = supplements_.find(key); it != supplements_.end() && it->second->superview()) {
          it->second->removeFromSuperview();
          supplements_.erase(it);
        }
        continue;
      }
      auto v = makeSupplement(kind, si);
      if (!v) continue;
      v->setFrame(r);
      if (!v->superview()) insertContentSubview(v);
      // A title header made here holds one label; keep it at the section's inset.
      const auto& subs = v->subviews();
      if (subs.size() == 1 && (subs[0]->accessibilityIdentifier() == "headerTitle" ||
                               subs[0]->accessibilityIdentifier() == "footerTitle")) {
        double bottomAligned = style_ == TableViewStyle::plain ? 0 : 6;
        subs[0]->setFrame({15, 0, std::max(0.0, r.width() - 30), r.height() - bottomAligned});
      }
      v->layoutIfNeeded();
    }
  }
}

void TableView::layoutHeaderFooterViews() {
  double width = bounds().width();
  if (tableHeaderView_) {
    Rect f = tableHeaderView_->frame();
    tableHeaderView_->setFrame({0, 0, width, f.height()});
  }
  if (tableFooterView_) {
    Rect f = tableFooterView_->frame();
    double y = sections_.empty() ? contentTop() : sections_.back().bottom();
    tableFooterView_->setFrame({0, y, width, f.height()});
  }
}

void TableView::layoutSubviews() {
  if (!isShownInWindow(*this)) {
    // Hidden, inside a hidden view or in no window: reloads and scrolls wait until it shows.
    layoutWhenShown(*this);
    ScrollView::layoutSubviews();
    return;
  }
  if (!needsReload_ && bounds().width() != laidOutWidth_) {
    laidOutWidth_ = bounds().width();
    bool anyAutomatic = false;
    for (const auto& s : sections_)
      for (char m : s.measured) anyAutomatic |= m == 0;
    // Automatic heights depend on the width; fixed ones do not.
    if (rowHeight_ < 0 || anyAutomatic) reloadHeights();
  }
  ensureLoaded();
  layoutHeaderFooterViews();
  tile();
  if (auto scroll = std::exchange(pendingScroll_, std::nullopt)) {
    // A row asked for while unseen; one the data no longer has is let go.
    const auto& [p, position] = *scroll;
    if (p.section >= 0 && p.section < static_cast<int>(sections_.size()) && p.row >= 0 &&
        p.row < sections_[p.section].rows)
      scrollToRow(p, position, false);
  }
  ScrollView::layoutSubviews();
}

void TableView::contentOffsetDidChange() { tile(); }

// ---- Updates ----

void TableView::reloadSections(const std::set<int>& sections, TableViewRowAnimation) {
  beginUpdates();
  pending_.reloadedSections.insert(sections.begin(), sections.end());
  endUpdates();
}

void TableView::reloadRows(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  beginUpdates();
  for (auto p : paths) pending_.reloads[p.section].insert(p.row);
  endUpdates();
}

void TableView::insertRows(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  beginUpdates();
  for (auto p : paths) pending_.inserts[p.section].insert(p.row);
  endUpdates();
}

void TableView::deleteRows(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  beginUpdates();
  for (auto p : paths) pending_.deletes[p.section].insert(p.row);
  endUpdates();
}

void TableView::insertSections(const std::set<int>& sections, TableViewRowAnimation) {
  beginUpdates();
  pending_.insertedSections.insert(sections.begin(), sections.end());
  endUpdates();
}

void TableView::deleteSections(const std::set<int>& sections, TableViewRowAnimation) {
  beginUpdates();
  pending_.deletedSections.insert(sections.begin(), sections.end());
  endUpdates();
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
  if (updateDepth_ == 0) {
    foundation::logError(logCategory, "endUpdates without beginUpdates");
    return;
  }
  if (--updateDepth_ > 0) return;
  PendingUpdates u = std::move(pending_);
  pending_ = {};
  if (!u.empty()) applyUpdates(std::move(u));
}

void TableView::performBatchUpdates(const std::function<void()>& fn, const std::function<void(bool)>& completion) {
  beginUpdates();
  if (fn) fn();
  endUpdates();
  if (completion) completion(true);
}

void TableView::applyUpdates(PendingUpdates u) {
  if (needsReload_ || tiling_) {
    // Nothing loaded yet (loaded once the list shows), or tile() walks the cells, which must not
    // change under it (loadAll() then waits until it is done): the data source's current state is
    // all there is.
    if (tiling_ || isShownInWindow(*this)) loadAll();
    return;
  }
  auto ds = dataSource_.lock();
  if (!ds) {
    loadAll();
    return;
  }
  int oldSections = static_cast<int>(sections_.size());
  int newSections = std::max(0, ds->numberOfSections(*this));
  int expected = oldSections - static_cast<int>(u.deletedSections.size()) + static_cast<int>(u.insertedSections.size());
  if (newSections != expected) {
    foundation::logError(logCategory,
                         "invalid update: {} sections before, {} deleted, {} inserted, but the data source reports {}",
                         oldSections, u.deletedSections.size(), u.insertedSections.size(), newSections);
    loadAll();
    return;
  }
  if (!u.deletedSections.empty() || !u.insertedSections.empty()) {
    // Sections moving is rare; a full reload keeps the bookkeeping simple.
    loadAll();
    return;
  }

  // Check every section's count before changing anything.
  for (int s = 0; s < oldSections; ++s) {
    if (u.reloadedSections.count(s)) continue;
    int before = sections_[s].rows;
    int after = std::max(0, ds->numberOfRows(*this, s));
    auto count = [&](const std::map<int, std::set<int>>& m) {
      auto it = m.find(s);
      return it == m.end() ? 0 : static_cast<int>(it->second.size());
    };
    int deleted = count(u.deletes), inserted = count(u.inserts);
    bool badIndex = false;
    if (auto it = u.deletes.find(s); it != u.deletes.end())
      badIndex |= *it->second.begin() < 0 || *it->second.rbegin() >= before;
    if (auto it = u.reloads.find(s); it != u.reloads.end())
      badIndex |= *it->second.begin() < 0 || *it->second.rbegin() >= before;
    if (auto it = u.inserts.find(s); it != u.inserts.end())
      badIndex |= *it->second.begin() < 0 || *it->second.rbegin() >= after;
    if (after != before - deleted + inserted || badIndex) {
      foundation::logError(logCategory,
                           "invalid update in section {}: {} rows before, {} deleted, {} inserted, but the data source "
                           "reports {}{}",
                           s, before, deleted, inserted, after, badIndex ? " (an index is out of range)" : "");
      loadAll();
      return;
    }
  }
  for (const auto& [s, rows] : u.deletes)
    if (s < 0 || s >= oldSections) return loadAll();
  for (const auto& [s, rows] : u.inserts)
    if (s < 0 || s >= oldSections) return loadAll();

  std::map<IndexPath, std::shared_ptr<TableViewCell>> keptCells;
  std::set<IndexPath> keptSelection;
  std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> dropped;
  for (int s = 0; s < oldSections; ++s) {
    bool whole = u.reloadedSections.count(s) > 0;
    const std::set<int> none;
    const auto& dels = u.deletes.count(s) ? u.deletes.at(s) : none;
    const auto& ins = u.inserts.count(s) ? u.inserts.at(s) : none;
    const auto& rel = u.reloads.count(s) ? u.reloads.at(s) : none;
    Section& old = sections_[s];
    if (whole) {
      for (auto it = cells_.lower_bound({s, 0}); it != cells_.end() && it->first.section == s; ++it)
        dropped.push_back(*it);
      Section fresh = loadSection(s);
      old = std::move(fresh);
      continue;
    }
    if (dels.empty() && ins.empty() && rel.empty()) {
      for (auto it = cells_.lower_bound({s, 0}); it != cells_.end() && it->first.section == s; ++it)
        keptCells.insert(*it);
      for (auto p : selected_)
        if (p.section == s) keptSelection.insert(p);
      continue;
    }
    // Old row -> new row: survivors keep their order and fill the rows not inserted.
    int after = old.rows - static_cast<int>(dels.size()) + static_cast<int>(ins.size());
    std::vector<int> newIndexOf(old.rows, -1);
    {
      int oldRow = 0;
      for (int j = 0; j < after; ++j) {
        if (ins.count(j)) continue;
        while (oldRow < old.rows && dels.count(oldRow)) ++oldRow;
        if (oldRow < old.rows) newIndexOf[oldRow++] = j;
      }
    }
    Section next;
    next.rows = after;
    next.heights.assign(after, 0);
    next.measured.assign(after, 1);
    std::vector<char> fresh(after, 1);
    for (int i = 0; i < old.rows; ++i)
      if (int j = newIndexOf[i]; j >= 0 && !rel.count(i)) {
        next.heights[j] = old.heights[i];
        next.measured[j] = old.measured[i];
        fresh[j] = 0;
      }
    for (int j = 0; j < after; ++j)
      if (fresh[j]) {
        bool automatic = false;
        next.heights[j] = resolveRowHeight({s, j}, automatic);
        next.measured[j] = automatic ? 0 : 1;
      }
    for (auto it = cells_.lower_bound({s, 0}); it != cells_.end() && it->first.section == s; ++it) {
      int i = it->first.row;
      int j = i < old.rows ? newIndexOf[i] : -1;
      if (j >= 0 && !rel.count(i))
        keptCells[{s, j}] = it->second;
      else
        dropped.push_back(*it);
    }
    for (auto p : selected_)
      if (p.section == s && p.row < old.rows && newIndexOf[p.row] >= 0 && !rel.count(p.row))
        keptSelection.insert({s, newIndexOf[p.row]});
    next.headerHeight = old.headerHeight;
    next.footerHeight = old.footerHeight;
    recomputeRowTops(next);
    old = std::move(next);
  }
  cells_ = std::move(keptCells);
  selected_ = std::move(keptSelection);
  highlighted_.reset();
  for (auto& [p, cell] : dropped) enqueue(cell, p);
  // Reloaded sections build their headers again.
  for (int s : u.reloadedSections)
    for (auto kind : {SupplementKind::header, SupplementKind::footer})
      if (auto it = supplements_.find({kind, s}); it != supplements_.end()) {
        it->second->removeFromSuperview();
        supplements_.erase(it);
      }
  for (auto& [p, cell] : cells_) configureCell(*cell, p);
  recomputeTops();
  layoutHeaderFooterViews();
  keepOffsetInsideContent();
  tile();
}

// ---- Selection ----

void TableView::setAllowsSelection(bool a) {
  allowsSelection_ = a;
  if (!a)
    for (auto p : indexPathsForSelectedRows()) deselectRow(p, false);
}

void TableView::setAllowsMultipleSelection(bool a) {
  allowsMultipleSelection_ = a;
  if (!a && selected_.size() > 1) {
    IndexPath keep = *selected_.begin();
    for (auto p : indexPathsForSelectedRows())
      if (p != keep) deselectRow(p, false);
  }
}

void TableView::setCellSelected(IndexPath p, bool selected) {
  if (selected)
    selected_.insert(p);
  else
    selected_.erase(p);
  if (auto c = cellAt(p)) c->setSelected(selected, false);
}

void TableView::selectRow(std::optional<IndexPath> p, bool animated, TableViewScrollPosition position) {
  ensureLoaded();
  if (!p) {
    for (auto q : indexPathsForSelectedRows()) setCellSelected(q, false);
    return;
  }
  if (p->section < 0 || p->section >= static_cast<int>(sections_.size()) || p->row < 0 ||
      p->row >= sections_[p->section].rows) {
    foundation::logError(logCategory, "selectRow: no row {} in section {}", p->row, p->section);
    return;
  }
  if (!allowsMultipleSelection_)
    for (auto q : indexPathsForSelectedRows())
      if (q != *p) setCellSelected(q, false);
  setCellSelected(*p, true);
  if (position != TableViewScrollPosition::none) scrollToRow(*p, position, animated);
}

void TableView::deselectRow(IndexPath p, bool) { setCellSelected(p, false); }

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

void TableView::didPress(Point location) {
  if (!allowsSelection_) return;
  auto p = indexPathForRow(location);
  if (!p) return;
  if (auto d = tableDelegate_.lock())
    if (!d->shouldHighlightRow(*this, *p)) return;
  if (auto c = cellAt(*p)) {
    c->setHighlighted(true, false);
    highlighted_ = p;
  }
}

void TableView::didCancelPress() {
  if (highlighted_)
    if (auto c = cellAt(*highlighted_)) c->setHighlighted(false, false);
  highlighted_.reset();
}

void TableView::didClick(Point location, const Event& e) {
  didCancelPress();
  if (!allowsSelection_) return;
  auto hit = indexPathForRow(location);
  if (!hit) return;
  // Keep the delegate alive through the calls, which may replace it.
  auto d = tableDelegate_.lock();
  if (d && !d->shouldHighlightRow(*this, *hit)) return;
  std::optional<IndexPath> p = d ? d->willSelectRow(*this, *hit) : hit;
  if (!p) return;
  if (allowsMultipleSelection_ && selected_.count(*p)) {
    setCellSelected(*p, false);
    if (d) d->didDeselectRow(*this, *p);
    return;
  }
  if (!allowsMultipleSelection_)
    for (auto q : indexPathsForSelectedRows())
      if (q != *p) {
        setCellSelected(q, false);
        if (d) d->didDeselectRow(*this, q);
      }
  setCellSelected(*p, true);
  if (d) d->didSelectRow(*this, *p);
}

// ---- Appearance ----

void TableView::setSeparatorStyle(TableViewSeparatorStyle s) {
  separatorStyle_ = s;
  for (auto& [p, c] : cells_) configureCell(*c, p);
}

void TableView::setSeparatorColor(Color c) {
  separatorColor_ = c;
  for (auto& [p, cell] : cells_) configureCell(*cell, p);
}

void TableView::setSeparatorInset(std::optional<EdgeInsets> i) {
  separatorInset_ = i;
  for (auto& [p, c] : cells_) configureCell(*c, p);
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(v);
  if (tableHeaderView_) {
    if (tableHeaderView_->frame().height() <= 0) {
      Size fit = tableHeaderView_->systemLayoutSizeFitting({bounds().width(), 0});
      tableHeaderView_->setFrame({0, 0, bounds().width(), std::ceil(fit.height)});
    }
    insertContentSubview(tableHeaderView_);
  }
  if (!needsReload_) {
    recomputeTops();
    layoutHeaderFooterViews();
    tile();
  }
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(v);
  if (tableFooterView_) {
    if (tableFooterView_->frame().height() <= 0) {
      Size fit = tableFooterView_->systemLayoutSizeFitting({bounds().width(), 0});
      tableFooterView_->setFrame({0, 0, bounds().width(), std::ceil(fit.height)});
    }
    insertContentSubview(tableFooterView_);
  }
  if (!needsReload_) {
    updateContentSize();
    layoutHeaderFooterViews();
  }
}

void TableView::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  if (backgroundView_) {
    backgroundView_->setFrame(bounds());
    insertSubview(backgroundView_, 0);
  }
}

std::string TableView::describeState() const {
  std::size_t rows = 0;
  for (const auto& s : sections_) rows += s.rows;
  return fmt::format("{} sections={} rows={} cells={}", ScrollView::describeState(), sections_.size(), rows,
                     cells_.size());
}

}  // namespace ui
