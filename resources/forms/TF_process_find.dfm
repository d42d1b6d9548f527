object F_process_find: TF_process_find
  Left = 130
  Top = 105
  BorderStyle = bsDialog
  Caption = '汇总查询'
  ClientHeight = 520
  ClientWidth = 792
  Color = clBtnFace
  OldCreateOrder = False
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 12
  object GroupBox2: TGroupBox
    Left = 0
    Top = 0
    Width = 792
    Height = 97
    Align = alTop
    Caption = '操作板'
    TabOrder = 0
    object Label1: TLabel
      Left = 12
      Top = 24
      Width = 60
      Height = 12
      Caption = '加工单位：'
    end
    object Label2: TLabel
      Left = 228
      Top = 24
      Width = 36
      Height = 12
      Caption = '图号：'
    end
    object Label3: TLabel
      Left = 412
      Top = 24
      Width = 60
      Height = 12
      Caption = '发货日期：'
    end
    object Label4: TLabel
      Left = 580
      Top = 24
      Width = 12
      Height = 12
      Caption = '--'
    end
    object ComboBox1: TComboBox
      Left = 72
      Top = 20
      Width = 145
      Height = 20
      ItemHeight = 12
      TabOrder = 0
    end
    object Edit2: TEdit
      Left = 264
      Top = 20
      Width = 137
      Height = 20
      TabOrder = 1
      OnKeyDown = Edit2KeyDown
    end
    object DateTimePicker1: TDateTimePicker
      Left = 472
      Top = 20
      Width = 105
      Height = 20
      TabOrder = 2
    end
    object DateTimePicker2: TDateTimePicker
      Left = 596
      Top = 20
      Width = 105
      Height = 20
      TabOrder = 3
    end
    object BitBtn1: TBitBtn
      Left = 12
      Top = 56
      Width = 65
      Height = 25
      Caption = '按单位'
      TabOrder = 4
      OnClick = BitBtn1Click
    end
    object BitBtn2: TBitBtn
      Left = 80
      Top = 56
      Width = 89
      Height = 25
      Caption = '按单位和图号'
      TabOrder = 5
      OnClick = BitBtn2Click
    end
    object BitBtn3: TBitBtn
      Left = 172
      Top = 56
      Width = 65
      Height = 25
      Caption = '按图号'
      TabOrder = 6
      OnClick = BitBtn3Click
    end
    object BitBtn4: TBitBtn
      Left = 240
      Top = 56
      Width = 89
      Height = 25
      Caption = '按图号和日期'
      TabOrder = 7
      OnClick = BitBtn4Click
    end
    object BitBtn5: TBitBtn
      Left = 332
      Top = 56
      Width = 65
      Height = 25
      Caption = '按日期'
      TabOrder = 8
      OnClick = BitBtn5Click
    end
    object BitBtn6: TBitBtn
      Left = 400
      Top = 56
      Width = 89
      Height = 25
      Caption = '按单位和日期'
      TabOrder = 9
      OnClick = BitBtn6Click
    end
    object BitBtn7: TBitBtn
      Left = 492
      Top = 56
      Width = 125
      Height = 25
      Caption = '按单位、图号和日期'
      TabOrder = 10
      OnClick = BitBtn7Click
    end
    object BitBtn8: TBitBtn
      Left = 620
      Top = 56
      Width = 89
      Height = 25
      Caption = '列出所有内容'
      TabOrder = 11
      OnClick = BitBtn8Click
    end
    object BitBtn9: TBitBtn
      Left = 712
      Top = 20
      Width = 65
      Height = 25
      Caption = '复制'
      Enabled = False
      TabOrder = 12
      OnClick = BitBtn9Click
    end
    object BitBtn10: TBitBtn
      Left = 712
      Top = 56
      Width = 65
      Height = 25
      Caption = '确定'
      TabOrder = 13
      OnClick = BitBtn10Click
    end
  end
  object GroupBox1: TGroupBox
    Left = 0
    Top = 97
    Width = 792
    Height = 423
    Align = alClient
    Caption = '数据明细'
    TabOrder = 1
    object DBGrid1: TDBGrid
      Left = 2
      Top = 14
      Width = 788
      Height = 407
      Align = alClient
      DataSource = DataModule1.DataSource2
      Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit]
      PopupMenu = PopupMenu1
      TabOrder = 0
      OnDblClick = DBGrid1DblClick
      OnDrawColumnCell = DBGrid1DrawColumnCell
      Columns = <
        item
          FieldName = '编号'
          Width = 69
        end
        item
          FieldName = '零件图号'
          Width = 96
        end
        item
          FieldName = '零件名称'
          Width = 98
        end
        item
          FieldName = '数量'
          Width = 40
        end
        item
          FieldName = '单位'
          Width = 30
        end
        item
          FieldName = '单价'
          Width = 50
        end
        item
          FieldName = '总价'
          Width = 50
        end
        item
          FieldName = '加工单位'
          Width = 110
        end
        item
          FieldName = '加工内容'
          Width = 110
        end
        item
          FieldName = '发货日期'
          Width = 28
        end
        item
          FieldName = '收货日期'
          Width = 28
        end
        item
          FieldName = '备注'
          Width = 38
        end
        item
          FieldName = '项目名称'
          Title.Caption = '项目'
          Width = 28
        end
        item
          FieldName = '制表人'
          Width = 38
        end>
    end
  end
  object PopupMenu1: TPopupMenu
    object N1: TMenuItem
      Caption = '输出'
      OnClick = N1Click
    end
    object N2: TMenuItem
      Caption = '打印'
      OnClick = N2Click
    end
  end
  object DBGridToExcel1: TDBGridToExcel
  end
  object qelDBDataset1: TqelDBDataset
    UserName = 'qelDBDataset1'
    DataSet = DataModule1.ADO_process_find
  end
  object qelReport1: TqelReport
  end
end
