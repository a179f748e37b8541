#include "platform/ui/GridLayout.h"
#include "UiFixture.h"

using namespace platform;

TEST_F(UiTest, GridLayoutPlacesActiveChildrenInRowsAndFitsItsHeight) {
    Canvas& canvas = MakeCanvas();
    RectLayout& content = MakeRect(canvas.transform(), "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10});
    GridLayout& grid = content.sceneObject().AddComponent<GridLayout>();
    grid.cellSize = {100, 150};
    grid.spacing = {10, 20};
    grid.columns = 3;
    grid.paddingTop = 5;
    std::vector<RectLayout*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&MakeBox(content.transform(), "cell", {0, 0}, {1, 1}));
    cells[1]->sceneObject().SetActive(false); // skipped: the others close up
    grid.Arrange();
    // Rows of three cells, 320 wide, centred: x = -110, 0, 110; rows at y = -80 and -250.
    EXPECT_EQ(cells[0]->anchoredPosition(), Vector2(-110, -80));
    EXPECT_EQ(cells[2]->anchoredPosition(), Vector2(0, -80));
    EXPECT_EQ(cells[3]->anchoredPosition(), Vector2(110, -80));
    EXPECT_EQ(cells[4]->anchoredPosition(), Vector2(-110, -250));
    EXPECT_EQ(cells[4]->sizeDelta(), Vector2(100, 150));
    EXPECT_FLOAT_EQ(content.size().y, 5 + 150 + 20 + 150);
    // Two more cells fill the second row; a third starts a new one.
    MakeBox(content.transform(), "cell", {0, 0}, {1, 1});
    MakeBox(content.transform(), "cell", {0, 0}, {1, 1});
    grid.Arrange();
    EXPECT_FLOAT_EQ(content.size().y, 325);
    MakeBox(content.transform(), "cell", {0, 0}, {1, 1});
    grid.Arrange();
    EXPECT_FLOAT_EQ(content.size().y, 325 + 170);
}
