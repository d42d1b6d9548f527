object F_process_remember: TF_process_remember
  Left = 0
  Top = 102
  Caption = '到货查询'
  ClientHeight = 600
  ClientWidth = 1000
  Color = clBtnFace
  OldCreateOrder = False
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 12
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 1000
    Height = 72
    Align = alTop
    TabOrder = 0
    object Label2: TLabel
      Left = 540
      Top = 14
      Width = 12
      Height = 12
      Caption = '--'
    end
    object Label5: TLabel
      Left = 772
      Top = 14
      Width = 126
      Height = 12
      Caption = '★默认显示三个月明细'
    end
    object Label6: TLabel
      Left = 140
      Top = 46
      Width = 84
      Height = 12
      Caption = '分组--汇总类型'
    end
    object CheckBox1: TCheckBox
      Left = 8
      Top = 12
      Width = 48
      Height = 17
      Caption = '图号'
      TabOrder = 0
    end
    object Edit1: TEdit
      Left = 56
      Top = 10
      Width = 100
      Height = 20
      TabOrder = 1
      OnKeyDown = Edit1KeyDown
    end
    object CheckBox2: TCheckBox
      Left = 166
      Top = 12
      Width = 48
      Height = 17
      Caption = '单位'
      TabOrder = 2
    end
    object ComboBox1: TComboBox
      Left = 214
      Top = 10
      Width = 150
      Height = 20
      DropDownCount = 16
      ItemHeight = 12
      TabOrder = 3
    end
    object CheckBox3: TCheckBox
      Left = 374
      Top = 12
      Width = 60
      Height = 17
      Caption = '未到货'
      TabOrder = 4
    end
    object DateTimePicker1: TDateTimePicker
      Left = 436
      Top = 10
      Width = 100
      Height = 20
      TabOrder = 5
    end
    object DateTimePicker2: TDateTimePicker
      Left = 556
      Top = 10
      Width = 100
      Height = 20
      TabOrder = 6
    end
    object QorButton2: TQorButton
      Left = 664
      Top = 8
      Width = 100
      Height = 24
      Caption = '选择时间段 ▲'
      TabOrder = 7
      OnClick = QorButton2Click
    end
    object BitBtn7: TBitBtn
      Left = 8
      Top = 40
      Width = 60
      Height = 25
      Caption = '查看'
      TabOrder = 8
      OnClick = BitBtn7Click
    end
    object BitBtn9: TBitBtn
      Left = 72
      Top = 40
      Width = 60
      Height = 25
      Caption = '默认'
      TabOrder = 9
      OnClick = BitBtn9Click
    end
    object ComboBox2: TComboBox
      Left = 228
      Top = 42
      Width = 90
      Height = 20
      ItemHeight = 12
      TabOrder = 10
      Text = '加工单位'
      Items.Strings = (
        '加工单位'
        '项目名称')
    end
    object QorSeparator1: TQorSeparator
      Left = 328
      Top = 38
      Width = 8
      Height = 30
      Orientation = orVertical
    end
    object BitBtn5: TBitBtn
      Left = 344
      Top = 40
      Width = 60
      Height = 25
      Caption = '打印'
      TabOrder = 11
      OnClick = BitBtn5Click
    end
    object BitBtn6: TBitBtn
      Left = 408
      Top = 40
      Width = 72
      Height = 25
      Caption = '导出全部'
      TabOrder = 12
      OnClick = BitBtn6Click
    end
    object BitBtn2: TBitBtn
      Left = 484
      Top = 40
      Width = 72
      Height = 25
      Caption = '分组导出'
      TabOrder = 13
      OnClick = BitBtn2Click
    end
    object BitBtn1: TBitBtn
      Left = 560
      Top = 40
      Width = 60
      Height = 25
      Caption = '退出'
      TabOrder = 14
      OnClick = BitBtn1Click
    end
  end
  object Panel2: TPanel
    Left = 0
    Top = 72
    Width = 1000
    Height = 528
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 1
    object Label1: TLabel
      Left = 400
      Top = 8
      Width = 180
      Height = 19
      Caption = '到 货 查 询 明 细'
      Font.Color = clWindowText
      Font.Height = -19
      Font.Name = '宋体'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Label3: TLabel
      Left = 6
      Top = 28
      Width = 120
      Height = 12
      AutoSize = False
      Caption = '共 0 条记录'
      Color = clSkyBlue
      ParentColor = False
    end
    object Label4: TLabel
      Left = 6
      Top = 508
      Width = 480
      Height = 12
      Caption = '★注：右击 到货物品，如部分到货，项目变为浅绿色，全部到货，项目变为深绿色。'
    end
    object DBGridWub1: TDBGridWub
      Left = 6
      Top = 44
      Width = 988
      Height = 448
      AutoFitColWidths = True
      DataSource = DataModule1.DataSource4
      FooterRowCount = 1
      Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit]
      OptionsWub = [dghFixed3D, dghHighlightFocus, dghClearSelection, dghDialogFind, dghShowRecNo, dghColumnResize, dghColumnMove, dghExtendVertLines]
      SumList.Active = True
      TabOrder = 0
      UseMultiTitle = True
      OnDrawColumnCell = DBGridWub1DrawColumnCell
      OnMouseDown = DBGridWub1MouseDown
      Columns = <
        item
          FieldName = '零件图号'
          PopupMenu = PopupMenu1
          Width = 90
        end
        item
          FieldName = '零件名称'
          PopupMenu = PopupMenu1
          Width = 75
        end
        item
          FieldName = '数量'
          PopupMenu = PopupMenu1
          Width = 35
        end
        item
          FieldName = '单位'
          PopupMenu = PopupMenu1
          Width = 28
        end
        item
          FieldName = '计划单价'
          Visible = False
          Width = 35
        end
        item
          FieldName = '单价'
          PopupMenu = PopupMenu1
          Width = 35
        end
        item
          FieldName = '计划总价'
          Visible = False
          Width = 39
        end
        item
          FieldName = '总价'
          Footer.ValueType = fvtSum
          PopupMenu = PopupMenu1
          Width = 45
        end
        item
          FieldName = '加工单位'
          PopupMenu = PopupMenu1
          Width = 85
        end
        item
          FieldName = '加工内容'
          PopupMenu = PopupMenu1
          Width = 95
        end
        item
          FieldName = '发货日期'
          PopupMenu = PopupMenu1
          Width = 60
        end
        item
          FieldName = '收货日期'
          PopupMenu = PopupMenu1
          Title.Caption = '计划收货日期'
          Width = 60
        end
        item
          FieldName = '1st到货数量'
          PopupMenu = PopupMenu2
          Title.Caption = '第一次收货|数量'
          Width = 35
        end
        item
          FieldName = '1st到货时间'
          PopupMenu = PopupMenu2
          Title.Caption = '第一次收货|日期'
          Width = 60
        end
        item
          FieldName = '2nd到货数量'
          PopupMenu = PopupMenu3
          Title.Caption = '第二次收货|数量'
          Width = 35
        end
        item
          FieldName = '2nd到货时间'
          PopupMenu = PopupMenu3
          Title.Caption = '第二次收货|日期'
          Width = 60
        end
        item
          FieldName = '3rd到货数量'
          PopupMenu = PopupMenu4
          Title.Caption = '第三次收货|数量 '
          Width = 35
        end
        item
          FieldName = '3rd到货时间'
          PopupMenu = PopupMenu4
          Title.Caption = '第三次收货|日期'
          Width = 60
        end
        item
          FieldName = '剩余累计'
          ReadOnly = True
          Width = 38
        end
        item
          FieldName = '累计到货数量'
          ReadOnly = True
          Title.Caption = '累计'
          Visible = False
          Width = 38
        end
        item
          FieldName = '备注'
          Width = 60
        end
        item
          FieldName = '制表人'
          ReadOnly = True
          Title.Caption = '制表'
          Visible = False
          Width = 30
        end>
    end
    object DBGrid2: TDBGrid
      Left = 6
      Top = 44
      Width = 300
      Height = 100
      DataSource = DataModule1.DataSource4
      TabOrder = 1
      Visible = False
    end
  end
  object PopupMenu1: TPopupMenu
    object N1: TMenuItem
      Caption = '删除'
      OnClick = N1Click
    end
  end
  object PopupMenu2: TPopupMenu
    OnPopup = PopupMenu2Popup
    object N4: TMenuItem
      Caption = '一次全到货'
      OnClick = N4Click
    end
    object N3: TMenuItem
      Caption = '-'
    end
    object N5: TMenuItem
      Caption = '取消到货'
      OnClick = N5Click
    end
  end
  object PopupMenu3: TPopupMenu
    OnPopup = PopupMenu3Popup
    object N7: TMenuItem
      Caption = '二次全到货'
      OnClick = N7Click
    end
    object N6: TMenuItem
      Caption = '-'
    end
    object N10: TMenuItem
      Caption = '取消到货'
      OnClick = N10Click
    end
  end
  object PopupMenu4: TPopupMenu
    OnPopup = PopupMenu4Popup
    object N8: TMenuItem
      Caption = '三次全到货'
      OnClick = N8Click
    end
    object N9: TMenuItem
      Caption = '-'
    end
    object N11: TMenuItem
      Caption = '取消到货'
      OnClick = N11Click
    end
  end
  object PopupMenu6: TPopupMenu
    object MenuItem1: TMenuItem
      Caption = '本月'
      OnClick = MenuItem1Click
    end
    object MenuItem2: TMenuItem
      Caption = '上月'
      OnClick = MenuItem2Click
    end
    object MenuItem3: TMenuItem
      Caption = '-'
    end
    object MenuItem4: TMenuItem
      Caption = '本季度'
      OnClick = MenuItem4Click
    end
    object MenuItem5: TMenuItem
      Caption = '上季度'
      OnClick = MenuItem5Click
    end
    object MenuItem6: TMenuItem
      Caption = '-'
    end
    object MenuItem7: TMenuItem
      Caption = '本年'
      OnClick = MenuItem7Click
    end
    object MenuItem8: TMenuItem
      Caption = '上年'
      OnClick = MenuItem8Click
    end
    object MenuItem9: TMenuItem
      Caption = '-'
    end
    object MenuItem10: TMenuItem
      Caption = '本月至今'
      OnClick = MenuItem10Click
    end
  end
  object qelDBDataset1: TqelDBDataset
    UserName = 'qelDBDataset1'
    DataSet = DataModule1.ADO_remember_find
  end
  object qelReport1: TqelReport
  end
end
