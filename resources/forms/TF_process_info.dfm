object F_process_info: TF_process_info
  Left = 130
  Top = 105
  ActiveControl = qvComboBox1
  Caption = '加工单输入'
  ClientHeight = 560
  ClientWidth = 996
  Color = clBtnFace
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '宋体'
  Font.Style = []
  OldCreateOrder = False
  ShowHint = True
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 12
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 996
    Height = 46
    Align = alTop
    AutoSize = True
    ButtonHeight = 44
    ButtonWidth = 40
    EdgeBorders = [ebBottom]
    Flat = True
    ShowCaptions = True
    TabOrder = 0
    object ToolButton9: TToolButton
      Left = 0
      Top = 0
      Caption = '上张'
      OnClick = ToolButton9Click
    end
    object ToolButton7: TToolButton
      Left = 40
      Top = 0
      Caption = '定位'
      OnClick = ToolButton7Click
    end
    object ToolButton12: TToolButton
      Left = 80
      Top = 0
      Caption = '下张'
      OnClick = ToolButton12Click
    end
    object ToolButton14: TToolButton
      Left = 120
      Top = 0
      Caption = '末张'
      OnClick = ToolButton14Click
    end
    object ToolButton1: TToolButton
      Left = 160
      Top = 0
      Caption = '打印'
      Enabled = False
      OnClick = ToolButton1Click
    end
    object ToolButton2: TToolButton
      Left = 200
      Top = 0
      Caption = '输出'
      OnClick = ToolButton2Click
    end
    object ToolButton8: TToolButton
      Left = 240
      Top = 0
      Width = 8
      Style = tbsSeparator
    end
    object ToolButton3: TToolButton
      Left = 248
      Top = 0
      Caption = '新增'
      OnClick = ToolButton3Click
    end
    object ToolButton4: TToolButton
      Left = 288
      Top = 0
      Caption = '修改'
      OnClick = ToolButton4Click
    end
    object ToolButton11: TToolButton
      Left = 328
      Top = 0
      Caption = '增行'
      OnClick = ToolButton11Click
    end
    object ToolButton5: TToolButton
      Left = 368
      Top = 0
      Caption = '删  行'
      OnClick = ToolButton5Click
    end
    object ToolButton6: TToolButton
      Left = 408
      Top = 0
      Caption = '保存'
      OnClick = ToolButton6Click
    end
    object ToolButton13: TToolButton
      Left = 448
      Top = 0
      Caption = '选择'
      OnClick = ToolButton13Click
    end
    object ToolButton15: TToolButton
      Left = 488
      Top = 0
      Width = 8
      Style = tbsSeparator
    end
    object ToolButton10: TToolButton
      Left = 496
      Top = 0
      Caption = '退   出'
      OnClick = ToolButton10Click
    end
  end
  object Panel1: TPanel
    Left = 0
    Top = 46
    Width = 996
    Height = 112
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 1
    object Label1: TLabel
      Left = 398
      Top = 6
      Width = 200
      Height = 24
      Alignment = taCenter
      AutoSize = False
      Caption = '产品加工单'
      Font.Charset = GB2312_CHARSET
      Font.Color = clWindowText
      Font.Height = -21
      Font.Name = '宋体'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Label2: TLabel
      Left = 12
      Top = 44
      Width = 36
      Height = 12
      Caption = '编号：'
    end
    object Edit1: TEdit
      Left = 48
      Top = 40
      Width = 120
      Height = 20
      Color = clBtnFace
      ReadOnly = True
      TabStop = False
    end
    object Label3: TLabel
      Left = 184
      Top = 44
      Width = 48
      Height = 12
      Caption = '制表人：'
    end
    object Edit2: TEdit
      Left = 232
      Top = 40
      Width = 90
      Height = 20
      TabOrder = 1
    end
    object Label4: TLabel
      Left = 338
      Top = 44
      Width = 60
      Height = 12
      Caption = '加工单位：'
    end
    object qvComboBox1: TqvComboBox
      Left = 398
      Top = 40
      Properties.DropDownRows = 16
      Properties.ReadOnly = False
      Properties.OnChange = qvComboBox1PropertiesChange
      Properties.OnCloseUp = qvComboBox1PropertiesCloseUp
      Style.BorderColor = clWindowFrame
      Style.BorderStyle = ebs3D
      Style.Edges = [bLeft, bTop, bRight, bBottom]
      TabOrder = 2
      Width = 200
      OnKeyPress = qvComboBox1KeyPress
    end
    object Label5: TLabel
      Left = 614
      Top = 44
      Width = 60
      Height = 12
      Caption = '发货日期：'
    end
    object DateTimePicker1: TDateTimePicker
      Left = 674
      Top = 40
      Width = 110
      Height = 20
      TabOrder = 3
    end
    object Label6: TLabel
      Left = 12
      Top = 80
      Width = 48
      Height = 12
      Caption = '联系人：'
    end
    object Edit3: TEdit
      Left = 60
      Top = 76
      Width = 108
      Height = 20
      Color = clBtnFace
      ReadOnly = True
      TabStop = False
    end
    object Label7: TLabel
      Left = 184
      Top = 80
      Width = 36
      Height = 12
      Caption = '电话：'
    end
    object Edit4: TEdit
      Left = 220
      Top = 76
      Width = 138
      Height = 20
      Color = clBtnFace
      ReadOnly = True
      TabStop = False
    end
    object Label8: TLabel
      Left = 374
      Top = 80
      Width = 60
      Height = 12
      Caption = '身份证ID：'
    end
    object Edit5: TEdit
      Left = 434
      Top = 76
      Width = 164
      Height = 20
      Color = clBtnFace
      ReadOnly = True
      TabStop = False
    end
    object BitBtn1: TBitBtn
      Left = 820
      Top = 38
      Width = 75
      Height = 25
      Caption = '整张删除'
      Enabled = False
      TabOrder = 4
      OnClick = BitBtn1Click
    end
    object BitBtn2: TBitBtn
      Left = 820
      Top = 72
      Width = 75
      Height = 25
      TabOrder = 5
      OnClick = BitBtn2Click
    end
  end
  object DBGridWub1: TDBGridWub
    Left = 0
    Top = 158
    Width = 996
    Height = 402
    Align = alClient
    DataSource = DataModule1.DataSource1
    FooterColor = clWindow
    FooterRowCount = 1
    OptionsWub = [dghFixed3D, dghHighlightFocus, dghClearSelection, dghDialogFind, dghShowRecNo, dghColumnResize, dghColumnMove, dghExtendVertLines]
    SumList.Active = True
    TabOrder = 2
    OnDrawColumnCell = DBGridWub1DrawColumnCell
    Columns = <
      item
        FieldName = '零件图号'
        Width = 140
      end
      item
        FieldName = '零件名称'
        Footer.Value = '合计：'
        Footer.ValueType = fvtStaticText
        Width = 120
      end
      item
        FieldName = '数量'
        Width = 50
      end
      item
        DropDownRows = 16
        FieldName = '单位'
        Width = 40
      end
      item
        DropDownRows = 16
        FieldName = '单价'
        Width = 60
      end
      item
        FieldName = '总价'
        Footer.ValueType = fvtSum
        Width = 60
      end
      item
        DropDownRows = 16
        FieldName = '加工内容'
        Width = 250
      end
      item
        FieldName = '收货日期'
        Title.Caption = '计划收货日期'
        Width = 68
      end
      item
        FieldName = '备注'
        Width = 70
      end
      item
        DropDownRows = 16
        FieldName = '项目名称'
        Width = 60
      end>
  end
  object DBGrid2: TDBGrid
    Left = 0
    Top = 400
    Width = 320
    Height = 120
    DataSource = DataModule1.DataSource1
    TabOrder = 3
    Visible = False
  end
  object DBEdit1: TDBEdit
    Left = 340
    Top = 400
    Width = 121
    Height = 20
    DataField = '外协加工编号'
    DataSource = DataModule1.DataSource3
    TabOrder = 4
    Visible = False
  end
  object qelDBDataset1: TqelDBDataset
    UserName = 'qelDBDataset1'
    DataSet = DataModule1.ADO_process_info
  end
  object Query_Company_DB: TqelDBDataset
    UserName = 'Query_Company_DB'
    FieldAliases.Strings = (
      'ID=ID'
      'companyname=companyname'
      'companytel=companytel'
      'companyfax=companyfax'
      'companyaddress=companyaddress')
  end
  object qelReport1: TqelReport
  end
end
