#pragma once
// The order lines the program's benchmarks read: rows of the program's own 外协件加工统计表 with
// every column filled as a working office fills it (ten lines per order, the orders numbered
// backwards so that the query's ordering has work to do), written through the raw SQLite C API.

#include <sqlite3.h>

#include <string>

#include "bench/BenchSupport.h"

namespace bench {

// Order line i of lines, bound to the 30 values of the insert below.
inline void BindOrderLine(sqlite3_stmt* st, int i, int lines) {
  auto text = [st](int column, const std::string& value) {
    sqlite3_bind_text(st, column, value.c_str(), -1, SQLITE_TRANSIENT);
  };
  double qty = 1 + i % 50, price = (i % 1000) / 4.0, first = qty / 2, second = i % 3 ? qty / 4 : 0;
  text(1, "20240305" + std::to_string(lines - i / 10));  // ten lines per order, orders backwards
  text(2, "QB-" + std::to_string(1000 + i % 5000));
  text(3, "轴承座" + std::to_string(i % 300));
  sqlite3_bind_double(st, 4, qty);
  text(5, "件");
  sqlite3_bind_double(st, 6, price);
  sqlite3_bind_double(st, 7, qty * price);
  text(8, "宁波精工机械厂");
  text(9, "车削外圆、铣键槽、热处理");
  text(10, "2024-03-05 08:30:00");
  text(11, "2024-03-12 00:00:00");
  text(12, "2024-03-11");
  text(13, i % 7 ? "" : "加急");
  text(14, second > 0 ? "是" : "否");
  text(15, "张三");
  text(16, "泵体改造");
  text(17, "王工");
  text(18, "0574-87654321");
  text(19, "330201198001011234");
  sqlite3_bind_double(st, 20, first);
  sqlite3_bind_double(st, 21, second);
  sqlite3_bind_null(st, 22);
  text(23, "2024-03-08 00:00:00");
  if (second > 0)
    text(24, "2024-03-10 00:00:00");
  else
    sqlite3_bind_null(st, 24);
  sqlite3_bind_null(st, 25);
  sqlite3_bind_double(st, 26, first + second);
  sqlite3_bind_int(st, 27, i % 2);
  sqlite3_bind_double(st, 28, price * 0.9);
  sqlite3_bind_double(st, 29, (qty - first - second) * price * 0.9);
  sqlite3_bind_double(st, 30, qty - first - second);
}

// Lines order lines added to the program's database at path (made by PrepareDatabase).
inline void FillOrderLines(const std::string& path, int lines) {
  FillDatabase(
      path, [](sqlite3*) {},
      "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, "
      "加工单位, 加工内容, 发货日期, 收货日期, 实到日期, 备注, 到货状况, 制表人, 项目名称, "
      "联系人, 电话, 身份证ID, [1st到货数量], [2nd到货数量], [3rd到货数量], [1st到货时间], "
      "[2nd到货时间], [3rd到货时间], 累计到货数量, 两清状况, 计划单价, 计划总价, 剩余累计) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?)",
      lines, [lines](sqlite3_stmt* st, int i) { BindOrderLine(st, i, lines); });
}

}  // namespace bench
