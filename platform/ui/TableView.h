#pragma once
// A vertical list of rows in sections. Only the rows in view (and a small margin) have cells;
// cells leaving the view go to a reuse pool and come back through dequeueReusableCell. Row
// positions are prefix sums of the row heights, so a scroll costs a binary search and the
// cells it adds, whatever the number of rows.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSections(TableView& tableView) { return 1; }
  virtual int numberOfRows(TableView& tableView, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, IndexPath indexPath) = 0;
  virtual std::optional<std::string> titleForHeader(TableView& tableView, int section) { return std::nullopt; }
  virtual std::optional<std::string> titleForFooter(TableView& tableView, int section) { return std::nullopt; }
};

// Every method is optional. Heights: nullopt means "use the table's own setting".
class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual std::optional<double> heightForRow(TableView& tableView, IndexPath indexPath) { return std::nullopt; }
  virtual std::optional<double> heightForHeader(TableView& tableView, int section) { return std::nullopt; }
  virtual std::optional<double> heightForFooter(TableView& tableView, int section) { return std::nullopt; }
  virtual std::shared_ptr<View> viewForHeader(TableView& tableView, int section) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooter(TableView& tableView, int section) { return nullptr; }
  virtual void willDisplay(TableView& tableView, TableViewCell& cell, IndexPath indexPath) {}
  virtual void didEndDisplaying(TableView& tableView, TableViewCell& cell, IndexPath indexPath) {}
  virtual bool shouldHighlightRow(TableView& tableView, IndexPath indexPath) { return true; }
  // Return another path to select that one instead, nullopt to select nothing.
  virtual std::optional<IndexPath> willSelectRow(TableView& tableView, IndexPath indexPath) { return indexPath; }
  virtual void didSelectRow(TableView& tableView, IndexPath indexPath) {}
  virtual void didDeselectRow(TableView& tableView, IndexPath indexPath) {}
};

enum class TableViewStyle { plain, grouped, insetGrouped };
enum class TableViewScrollPosition { none, top, middle, bottom };
enum class TableViewSeparatorStyle { none, singleLine };
enum class TableViewRowAnimation { fade, right, left, top, bottom, none, middle, automatic };

class TableView : public ScrollView {
 public:
  // A height that the table works out: from the cell's content (rows) or the title (headers).
  static constexpr double automaticDimension = -1;
  // Rows beyond the visible area that get cells too, so a small scroll adds none at once.
  static constexpr double overscan = 44;

  explicit TableView(Passkey key, TableViewStyle style = TableViewStyle::plain);
  TableView(Passkey key, Rect frame, TableViewStyle style);
  ~TableView() override;
  std::string typeName() const override { return "TableView"; }

  TableViewStyle style() const { return style_; }

  std::weak_ptr<TableViewDataSource> dataSource() const { return dataSource_; }
  void setDataSource(std::weak_ptr<TableViewDataSource> d);
  std::weak_ptr<TableViewDelegate> delegate() const { return tableDelegate_; }
  void setDelegate(std::weak_ptr<TableViewDelegate> d);

  // ---- Heights ----
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double h);
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double h);
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double h);
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double h);

  // ---- Cells and reuse ----
  using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;
  void registerCell(const std::string& identifier, CellFactory factory);
  template <typename Cell>
  void registerCell(const std::string& identifier) {
    registerCell(identifier, [identifier] {
      std::shared_ptr<TableViewCell> cell = View::make<Cell>();
      cell->setReuseIdentifier(identifier);
      return cell;
    });
  }
  // A cell from the pool (after prepareForReuse) or a new one from the registered factory. An
  // identifier never registered is a programming error: it is logged and a plain cell returned.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);
  // Without an index path: null when the pool is empty and nothing is registered.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

  // ---- Data ----
  void reloadData();
  void reloadSections(const std::set<int>& sections,
                      TableViewRowAnimation animation = TableViewRowAnimation::automatic);
  void reloadRows(const std::vector<IndexPath>& paths,
                  TableViewRowAnimation animation = TableViewRowAnimation::automatic);
  void insertRows(const std::vector<IndexPath>& paths,
                  TableViewRowAnimation animation = TableViewRowAnimation::automatic);
  void deleteRows(const std::vector<IndexPath>& paths,
                  TableViewRowAnimation animation = TableViewRowAnimation::automatic);
  void insertSections(const std::set<int>& sections,
                      TableViewRowAnimation animation = TableViewRowAnimation::automatic);
  void deleteSections(const std::set<int>& sections,
                      TableViewRowAnimation animation = TableViewRowAnimation::automatic);
  // Updates made inside fn are checked and applied together; deletes and reloads name rows
  // before the update, inserts rows after it.
  void performBatchUpdates(const std::function<void()>& fn, const std::function<void(bool)>& completion = {});
  void beginUpdates();
  void endUpdates();

  int numberOfSections();
  int numberOfRows(int section);

  // ---- Geometry (content space) ----
  Rect rectForSection(int section);
  Rect rectForRow(IndexPath indexPath);
  Rect rectForHeader(int section);
  Rect rectForFooter(int section);
  std::optional<IndexPath> indexPathForRow(Point p);
  std::vector<IndexPath> indexPathsForRows(Rect r);
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;

  // Cells on screen, in row order.
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  // The cell of a row that has one (on screen or in the margin), else null.
  std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath);
  std::shared_ptr<View> headerView(int section);
  std::shared_ptr<View> footerView(int section);

  void scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated);
  void scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated);

  // ---- Selection ----
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool a);
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool a);
  // Selects without telling the delegate, as the platform does for selection from code.
  void selectRow(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
  void deselectRow(IndexPath indexPath, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;

  // ---- Appearance ----
  TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewSeparatorStyle s);
  Color separatorColor() const { return separatorColor_; }
  void setSeparatorColor(Color c);
  std::optional<EdgeInsets> separatorInset() const { return separatorInset_; }
  void setSeparatorInset(std::optional<EdgeInsets> i);
  const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);

  // How many cells the table made through the data source and through factories; for tests
  // and diagnostics of reuse.
  std::size_t cellsCreated() const { return cellsCreated_; }

  void layoutSubviews() override;

 protected:
  void didInit() override;
  void contentOffsetDidChange() override;
  void didClick(Point location, const Event& e) override;
  void didPress(Point location) override;
  void didCancelPress() override;
  std::string describeState() const override;

 private:
  struct Section {
    int rows = 0;
    double top = 0;  // content y of the section's header
    double headerHeight = 0;
    double footerHeight = 0;
    std::vector<double> heights;  // per row
    std::vector<char> measured;   // automatic rows: whether heights[i] is measured
    std::vector<double> rowTops;  // prefix sums: rowTops[i] is row i's y from the rows' start
    double rowsHeight() const { return rowTops.empty() ? 0 : rowTops.back(); }
    double bottom() const { return top + headerHeight + rowsHeight() + footerHeight; }
  };
  enum class SupplementKind { header, footer };
  struct PendingUpdates {
    std::map<int, std::set<int>> deletes, inserts, reloads;  // section -> rows
    std::set<int> deletedSections, insertedSections, reloadedSections;
    bool empty() const {
      return deletes.empty() && inserts.empty() && reloads.empty() && deletedSections.empty() &&
             insertedSections.empty() && reloadedSections.empty();
    }
  };

  void ensureLoaded();
  void loadAll();
  // Heights of a section's rows, header and footer; rows < 0 asks the data source the count.
  Section loadSection(int section, int rows = -1);
  void reloadHeights();
  double resolveRowHeight(IndexPath p, bool& automatic);
  double headerHeightFor(int section);
  double footerHeightFor(int section);
  void recomputeTops();
  void recomputeRowTops(Section& s);
  double contentTop() const;
  void updateContentSize();
  void tile();
  bool measureIfNeeded(IndexPath p, TableViewCell& cell);
  std::shared_ptr<TableViewCell> makeCell(IndexPath p);
  void configureCell(TableViewCell& cell, IndexPath p);
  void enqueue(const std::shared_ptr<TableViewCell>& cell, IndexPath p);
  void dropAllCells();
  void tileSupplements(const Rect& area);
  std::shared_ptr<View> makeSupplement(SupplementKind kind, int section);
  void applyUpdates(PendingUpdates u);
  void layoutHeaderFooterViews();
  std::pair<int, int> rowRange(const Section& s, double y0, double y1) const;
  std::shared_ptr<TableViewCell> cellAt(IndexPath p) const;
  void setCellSelected(IndexPath p, bool selected);

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  double rowHeight_ = 44;
  double estimatedRowHeight_ = 44;
  double sectionHeaderHeight_ = automaticDimension;
  double sectionFooterHeight_ = automaticDimension;

  std::unordered_map<std::string, CellFactory> factories_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> cells_;
  std::map<std::pair<SupplementKind, int>, std::shared_ptr<View>> supplements_;
  std::size_t cellsCreated_ = 0;

  std::vector<Section> sections_;
  bool needsReload_ = true;
  bool tiling_ = false;
  double laidOutWidth_ = -1;
  int updateDepth_ = 0;
  PendingUpdates pending_;
  // A scrollToRow asked for while the list was not shown.
  std::optional<std::pair<IndexPath, TableViewScrollPosition>> pendingScroll_;

  std::set<IndexPath> selected_;
  std::optional<IndexPath> highlighted_;
  bool allowsSelection_ = true, allowsMultipleSelection_ = false;

  TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::singleLine;
  Color separatorColor_ = Color::rgb(200, 199, 204);
  std::optional<EdgeInsets> separatorInset_;
  std::shared_ptr<View> tableHeaderView_, tableFooterView_, backgroundView_;
};

}  // namespace ui
